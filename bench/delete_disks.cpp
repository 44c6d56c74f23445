// Deleting disks from a large catalog: one disk of 1,000,000 entries out of 3,000,000, the
// same disk as the whole of a category subtree, and clearing the catalog. Each run works on a
// fresh copy of one catalog made at start, opened as the program opens a catalog, and
// includes the commit. Then compacting the whole catalog file as the program does it, against
// SQLite's own VACUUM INTO the same kind of new file.

#include "catalog/CatalogMaintenance.h"
#include "catalog/CatalogSchema.h"
#include "platform/Database.h"
#include "platform/Workspace.h"
#include "state/CatalogState.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int Disks = 3;
constexpr int FoldersPerDisk = 2000;
constexpr int EntriesPerFolder = 500; // 1,000,000 entries per disk

QString templatePath;
QString workPath;

// Three disks, each in its own category (5, 6, 7) and with a scope and a finished loan; each
// folder holds one subfolder entry and files with names, sizes, extensions and dates.
void makeTemplate(const QString& path)
{
    Database db = Database::create(path);
    Workspace ws(db);
    Transaction t(ws);
    CatalogSchema::createAll(db);
    for (int c = 0; c <= 7; ++c)
        db.execute(QStringLiteral("INSERT INTO Categories (ID, Name, IDPARENT, Pedigree) VALUES (?, ?, 0, ?)"),
                   {c, QStringLiteral("Category %1").arg(c),
                    c == 0 ? QStringLiteral("ID0E") : QStringLiteral("ID0EID%1E").arg(c)});
    Statement disk = db.prepare(QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX) VALUES (?, ?, ?, 1)"));
    Statement folder = db.prepare(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (?, ?, ?)"));
    Statement entry = db.prepare(
        QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, IDPATHSELF, IsFolder, Ext, "
                       "LastWriteTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    qint64 id = 0;
    for (int d = 1; d <= Disks; ++d) {
        disk.bind(1, d).bind(2, QStringLiteral("Disk %1").arg(d)).bind(3, 4 + d).exec();
        disk.reset();
        db.execute(QStringLiteral("INSERT INTO SearchWhere (IDCD, Path) VALUES (?, 'scope')"), {d});
        db.execute(QStringLiteral("INSERT INTO LoanHistory (IDHistory, IDCD, IDB) VALUES (?, ?, 1)"), {d, d});
        for (int f = 0; f < FoldersPerDisk; ++f) {
            const qint64 IDPATH = qint64(d) * FoldersPerDisk + f;
            folder.bind(1, IDPATH).bind(2, d).bind(3, QStringLiteral("/media/disk/folder %1/").arg(f)).exec();
            folder.reset();
            for (int e = 0; e < EntriesPerFolder; ++e) {
                const bool isFolder = e == 0 && f + 1 < FoldersPerDisk;
                entry.bind(1, ++id).bind(2, IDPATH).bind(3, QStringLiteral("file %1.jpg").arg(e));
                entry.bind(4, double(id % 100000) * 13.0);
                if (isFolder)
                    entry.bind(5, IDPATH + 1);
                else
                    entry.bindNull(5);
                entry.bind(6, isFolder).bind(7, QStringLiteral("jpg")).bind(8, 40000.0 + double(id % 5000));
                entry.exec();
                entry.reset();
            }
        }
    }
    t.commit();
}

// Runs one delete per iteration on a fresh copy of the template.
void runDelete(benchmark::State& state, qint32 IDCD, qint16 mode)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(workPath);
        if (!QFile::copy(templatePath, workPath)) {
            state.SkipWithError("cannot copy the catalog");
            break;
        }
        CatalogDatabase = Database::open(workPath, OpenMode::ReadWrite);
        state.ResumeTiming();

        CatalogWorkspace.BeginTrans();
        CatalogMaintenance::DeleteCD(IDCD, mode);
        CatalogWorkspace.CommitTrans();

        state.PauseTiming();
        const qint64 left = CatalogDatabase.lookup(QStringLiteral("SELECT Count(*) FROM Elements")).toLongLong();
        state.counters["entries_left"] = double(left);
        state.counters["catalog_MB"] = double(QFile(templatePath).size()) / (1024 * 1024);
        CatalogDatabase.close();
        state.ResumeTiming();
    }
}

void BM_DeleteOneDisk(benchmark::State& state)
{
    runDelete(state, 2, CatalogMaintenance::DiskMode);
}
BENCHMARK(BM_DeleteOneDisk)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DeleteCategorySubtree(benchmark::State& state)
{
    runDelete(state, 6, CatalogMaintenance::CategoryTree); // the category of disk 2 only
}
BENCHMARK(BM_DeleteCategorySubtree)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ClearCatalog(benchmark::State& state)
{
    runDelete(state, CatalogMaintenance::AllDisks, CatalogMaintenance::DiskMode);
}
BENCHMARK(BM_ClearCatalog)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Compacts a fresh copy of the catalog per iteration: with the program's CompactDB (the copy
// written, synced and renamed over the catalog), or with SQLite's VACUUM INTO alone.
void runCompact(benchmark::State& state, bool raw)
{
    const QString temp = CatalogMaintenance::CatalogSiblingPath(workPath, QStringLiteral("_Temp"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(workPath);
        QFile::remove(temp);
        if (!QFile::copy(templatePath, workPath)) {
            state.SkipWithError("cannot copy the catalog");
            break;
        }
        state.ResumeTiming();
        if (raw) {
            sqlite3* db = nullptr;
            sqlite3_open_v2(QFile::encodeName(workPath).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
            const QByteArray sql = "VACUUM INTO '" + QFile::encodeName(temp) + "'";
            if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                state.SkipWithError("VACUUM INTO failed");
            sqlite3_close(db);
        } else if (!CatalogMaintenance::CompactDB(workPath, false, false)) {
            state.SkipWithError("the compaction failed");
        }
        state.PauseTiming();
        state.counters["catalog_MB"] = double(QFile(templatePath).size()) / (1024 * 1024);
        state.ResumeTiming();
    }
}

void BM_CompactCatalog(benchmark::State& state)
{
    runCompact(state, false);
}
BENCHMARK(BM_CompactCatalog)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RawVacuumInto(benchmark::State& state)
{
    runCompact(state, true);
}
BENCHMARK(BM_RawVacuumInto)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    templatePath = dir.filePath(QStringLiteral("template.tnwc"));
    workPath = dir.filePath(QStringLiteral("work.tnwc"));
    makeTemplate(templatePath);
    DatabaseOpen = WorkspaceOpen = true;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
