// The catalog layer against raw sqlite3 calls doing the same work on the same schema and the
// same data: a scan's bulk insert of 1,000,000 Elements rows in one transaction, and a name
// search with the engine's Like over those rows.

#include "catalog/CatalogSchema.h"
#include "platform/Database.h"
#include "platform/JetValues.h"
#include "platform/Workspace.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Rows = 1000000;

// One entry as the scanning engine holds it before writing.
struct Entry {
    QString name;
    QString ext;
    double size;
    double created;
    double written;
    bool isFolder;
    bool readOnly;
    bool hidden;
};

const std::vector<Entry>& entries()
{
    static const std::vector<Entry> e = [] {
        std::vector<Entry> v;
        v.reserve(Rows);
        const double base = Jet::fromDateTime(QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
        for (int i = 0; i < Rows; ++i) {
            QString name;
            QString ext;
            switch (i % 20) {
            case 0:
                name = QStringLiteral("Quarterly report %1.pdf").arg(i);
                ext = QStringLiteral("pdf");
                break;
            case 1:
                name = QStringLiteral("Übersicht %1.odt").arg(i);
                ext = QStringLiteral("odt");
                break;
            case 2:
                name = QStringLiteral("Folder %1").arg(i);
                break;
            default:
                name = QStringLiteral("IMG_%1.jpg").arg(i, 7, 10, QLatin1Char('0'));
                ext = QStringLiteral("jpg");
            }
            v.push_back({name, ext, double(i % 5000000) * 37.0, base + i / 1000.0, base + i / 500.0, i % 20 == 2,
                         i % 7 == 0, i % 11 == 0});
        }
        return v;
    }();
    return e;
}

const char* const InsertSql =
    "INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, IDPATHSELF, ReadOnly, Archive, Hidden, System, "
    "Compressed, CreationTime, LastAccessTime, LastWriteTime, IsFolder, Ext) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

QString freshCatalog(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("bench.tnwc"));
    QFile::remove(path);
    Database db = Database::create(path);
    Workspace ws(db);
    Transaction t(ws);
    CatalogSchema::createAll(db);
    t.commit();
    return path;
}

void insertThroughLayer(const QString& path)
{
    Database db = Database::open(path, OpenMode::ReadWrite);
    Workspace ws(db);
    Transaction t(ws);
    Statement s = db.prepare(QString::fromLatin1(InsertSql));
    const std::vector<Entry>& all = entries();
    for (int i = 0; i < Rows; ++i) {
        const Entry& e = all[size_t(i)];
        s.bind(1, i + 1).bind(2, i / 50 + 1).bind(3, e.name).bind(4, e.size);
        if (e.isFolder)
            s.bind(5, i + 1);
        else
            s.bindNull(5);
        s.bind(6, e.readOnly).bind(7, false).bind(8, e.hidden).bind(9, false).bind(10, false);
        s.bind(11, e.created).bind(12, e.written).bind(13, e.written).bind(14, e.isFolder);
        if (e.ext.isEmpty())
            s.bindNull(15);
        else
            s.bind(15, e.ext);
        s.exec();
        s.reset();
    }
    t.commit();
}

void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db));
        abort();
    }
}

// The same rows with the plain C API; texts go in as the UTF-16 the program holds.
void insertRaw(const QString& path)
{
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    check(sqlite3_exec(db, "PRAGMA cache_size = -65000", nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db, InsertSql, -1, &s, nullptr), db);
    const std::vector<Entry>& all = entries();
    for (int i = 0; i < Rows; ++i) {
        const Entry& e = all[size_t(i)];
        sqlite3_bind_int64(s, 1, i + 1);
        sqlite3_bind_int64(s, 2, i / 50 + 1);
        sqlite3_bind_text16(s, 3, e.name.utf16(), int(e.name.size() * 2), SQLITE_STATIC);
        sqlite3_bind_double(s, 4, e.size);
        if (e.isFolder)
            sqlite3_bind_int64(s, 5, i + 1);
        else
            sqlite3_bind_null(s, 5);
        sqlite3_bind_int64(s, 6, e.readOnly ? -1 : 0);
        sqlite3_bind_int64(s, 7, 0);
        sqlite3_bind_int64(s, 8, e.hidden ? -1 : 0);
        sqlite3_bind_int64(s, 9, 0);
        sqlite3_bind_int64(s, 10, 0);
        sqlite3_bind_double(s, 11, e.created);
        sqlite3_bind_double(s, 12, e.written);
        sqlite3_bind_double(s, 13, e.written);
        sqlite3_bind_int64(s, 14, e.isFolder ? -1 : 0);
        if (e.ext.isEmpty())
            sqlite3_bind_null(s, 15);
        else
            sqlite3_bind_text16(s, 15, e.ext.utf16(), int(e.ext.size() * 2), SQLITE_STATIC);
        check(sqlite3_step(s), db);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

template <void (*Insert)(const QString&)> void BM_InsertElements(benchmark::State& state)
{
    QTemporaryDir dir;
    entries();
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshCatalog(dir);
        state.ResumeTiming();
        Insert(path);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK_TEMPLATE(BM_InsertElements, insertThroughLayer)
    ->Name("InsertElements/layer")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_TEMPLATE(BM_InsertElements, insertRaw)
    ->Name("InsertElements/raw")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One catalog of 1,000,000 entries for the searches.
const QString& searchCatalog()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = freshCatalog(dir);
        insertRaw(p);
        return p;
    }();
    return path;
}

void BM_LikeSearch_Layer(benchmark::State& state)
{
    Database db = Database::open(searchCatalog(), OpenMode::ReadOnly);
    Statement s = db.prepare(QStringLiteral("SELECT count(*) FROM Elements WHERE ElementName LIKE ?"));
    s.bind(1, QStringLiteral("*REPORT*"));
    qint64 found = 0;
    for (auto _ : state) {
        s.reset();
        s.step();
        found = s.columnInt64(0);
    }
    if (found != Rows / 20)
        state.SkipWithError("wrong count");
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_LikeSearch_Layer)->Name("LikeSearch/layer")->Unit(benchmark::kMillisecond)->MinTime(2.0);

// SQLite's own LIKE ("%" wildcards, ASCII case folding) on a plain connection.
void BM_LikeSearch_Raw(benchmark::State& state)
{
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(searchCatalog()).constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    check(sqlite3_exec(db, "PRAGMA cache_size = -65000", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT count(*) FROM Elements WHERE ElementName LIKE ?", -1, &s, nullptr), db);
    sqlite3_bind_text(s, 1, "%REPORT%", -1, SQLITE_STATIC);
    qint64 found = 0;
    for (auto _ : state) {
        sqlite3_reset(s);
        check(sqlite3_step(s), db);
        found = sqlite3_column_int64(s, 0);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    if (found != Rows / 20)
        state.SkipWithError("wrong count");
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_LikeSearch_Raw)->Name("LikeSearch/raw")->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
