// The search run: the disk phase, then the element phase, into the result model.

#include "search/SearchRun.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/Common.h"
#include "core/UserSettings.h"
#include "platform/JetLike.h"
#include "platform/JetValues.h"
#include "search/SearchResultModel.h"
#include "state/CatalogState.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace CatalogSearch {

namespace {

// Texts are read as far as a cell shows them.
QString text(const Statement& row, int column)
{
    return Common::shownColumnText(row, column);
}

QString firstLine(const Statement& row, int column)
{
    return Common::shownFirstLine(row, column);
}

bool flag(const Statement& row, int column)
{
    return !row.columnIsNull(column) && row.columnBool(column);
}

Statement open(const SqlQuery& q)
{
    Statement s = CatalogDatabase.prepare(q.sql);
    s.bindAll(q.values);
    return s;
}

// The rows being read: the disks seen so far (one record each, shared by their rows) and the
// folder paths as shown (one text per folder).
class RowReader {
public:
    std::vector<SearchDisk> disks;
    std::vector<SearchRow> rows;

    // The disk of the record, read once per disk. The column numbers are those of the two
    // queries' column lists.
    int diskOf(const Statement& q, int idcd, int dtype, int name, int comment, int number, int diskCase,
               int description, int cat, int box, int bor, int isLend)
    {
        const qint32 id = q.columnInt(idcd);
        const auto found = m_diskIndex.constFind(id);
        if (found != m_diskIndex.cend())
            return found.value();
        SearchDisk d;
        d.idcd = id;
        d.dtype = text(q, dtype);
        d.name = text(q, name);
        d.comment = firstLine(q, comment);
        d.number = q.columnIsNull(number) ? 0 : q.columnInt(number);
        d.diskCase = text(q, diskCase);
        d.description = firstLine(q, description);
        d.cat = text(q, cat);
        d.box = text(q, box);
        d.onLoan = !q.columnIsNull(bor);
        d.bor = text(q, bor);
        d.isLend = flag(q, isLend);
        disks.push_back(std::move(d));
        const int index = int(disks.size() - 1);
        m_diskIndex.insert(id, index);
        return index;
    }

    // The index of the disk with that key when it has been read; -1 otherwise.
    int knownDisk(qint32 idcd) const { return m_diskIndex.value(idcd, -1); }

    // The index of a disk read by another reader: its own record when this reader has seen
    // that disk already, otherwise the record is taken over.
    int adopt(SearchDisk& d)
    {
        const auto found = m_diskIndex.constFind(d.idcd);
        if (found != m_diskIndex.cend())
            return found.value();
        const qint32 id = d.idcd;
        disks.push_back(std::move(d));
        const int index = int(disks.size() - 1);
        m_diskIndex.insert(id, index);
        return index;
    }

    // A folder's path as the Path cell shows it: without its closing "/", except the root.
    QString shownPath(const Statement& q, int idpath, int path)
    {
        const qint32 id = q.columnInt(idpath);
        const auto found = m_paths.constFind(id);
        if (found != m_paths.cend())
            return found.value();
        QString p = text(q, path);
        if (p.size() > 1 && p.endsWith(u'/'))
            p.chop(1);
        m_paths.insert(id, p);
        return p;
    }

private:
    QHash<qint32, int> m_diskIndex;
    QHash<qint32, QString> m_paths;
};

// Disk query columns: 0 DType, 1 IsLend, 2 IDCD, 3 Drive_Folder, 4 Label, 5 FolderName,
// 6 TotalSize, 7 LastWriteTime, 8 Comment, 9 DiskNumber, 10 DiskCase, 11 Description, 12 Cat,
// 13 Bor, 14 Box.
void addDiskRow(RowReader& reader, const Statement& q)
{
    SearchRow row;
    row.kind = SearchRow::Disk;
    row.id = q.columnInt(2);
    row.disk = reader.diskOf(q, 2, 0, 5, 8, 9, 10, 11, 12, 14, 13, 1);
    row.size = q.columnIsNull(6) ? 0 : q.columnDouble(6);
    if (reader.disks[size_t(row.disk)].dtype == DriveTypeCode::FOLDER) {
        // A scanned folder shows its own name and the folder that holds it.
        const QString folder = DriveInfo::GetPathWithNoSlash(text(q, 3));
        row.name = Common::SplitingFolder(folder, QStringLiteral("/"));
        row.path = Common::SplitingParentFolder(folder);
        row.date = Lists::ListDate::fromStored(q.columnStoredDate(7));
    }
    reader.rows.push_back(std::move(row));
}

// Element query columns: 0 DType, 1 IsLend, 2 IDCD, 3 Drive_Folder, 4 FolderName,
// 5 DiskComment, 6 DiskNumber, 7 DiskCase, 8 DiskDescription, 9 Cat, 10 Bor, 11 Box (the disk's
// fields, the columns of ElementDiskSql too), then the entry's from column e = 12 on: e IDPATH,
// e+1 Path, e+2 ID, e+3 ElementName, e+4 ElementSize, e+5 LastWriteTime, e+6 Comment,
// e+7 IsFolder, e+8 IsAudio, e+9 IsRenamed, e+10 RealName, e+11 Duration, e+12 ItemDescription.
// ElementRowsQuery gives the entry's columns from e = 1 on, after the disk's IDCD.
constexpr int EntryColumns = 12;
constexpr int EntryColumnsAlone = 1;

int elementDiskOf(RowReader& reader, const Statement& q)
{
    return reader.diskOf(q, 2, 0, 4, 5, 6, 7, 8, 9, 11, 10, 1);
}

bool addElementRow(RowReader& reader, const Statement& q, int disk, int e)
{
    SearchRow row;
    const bool folder = flag(q, e + 7);
    row.kind = folder ? SearchRow::Folder : SearchRow::File;
    row.id = q.columnInt(e + 2);
    row.disk = disk;
    row.name = text(q, e + 3);
    row.path = reader.shownPath(q, e, e + 1);
    row.size = q.columnIsNull(e + 4) ? 0 : q.columnDouble(e + 4);
    row.date = Lists::ListDate::fromStored(q.columnStoredDate(e + 5));
    row.comment = firstLine(q, e + 6);
    row.audio = flag(q, e + 8);
    row.renamed = flag(q, e + 9);
    row.realName = text(q, e + 10);
    if (!q.columnIsNull(e + 11))
        row.duration = Jet::toDateAndTime(q.columnStoredDate(e + 11)).time;
    row.description = firstLine(q, e + 12);
    reader.rows.push_back(std::move(row));
    return folder;
}

// A row of the element query as ElementRowsQuery gives it: its disk is read through
// diskQuery (ElementDiskSql) the first time.
void addElementRowAlone(RowReader& reader, const Statement& q, Statement& diskQuery)
{
    const qint32 idcd = q.columnInt(0);
    int disk = reader.knownDisk(idcd);
    if (disk < 0) {
        diskQuery.bind(1, idcd);
        if (diskQuery.step()) {
            disk = elementDiskOf(reader, diskQuery);
        } else {
            // The row's statement holds the catalog's state, so the disk is there; were it
            // not, the row would keep the disk's key alone.
            SearchDisk d;
            d.idcd = idcd;
            disk = reader.adopt(d);
        }
        diskQuery.reset();
    }
    addElementRow(reader, q, disk, EntryColumnsAlone);
}

// --- the element query read over ranges of keys ---
//
// When the element query reads Elements front to back in key order and looks the folder,
// the disk and the nodes up per entry, its rows come in key order, one entry at a time. Then
// the entries of disjoint ranges of keys can be read at once, each range on a connection of
// its own on another thread, and put one after the other in key order: the same rows in the
// same order as one reading, in a fraction of the time. The rows are made on those threads
// too; the run then adds them with its progress, its yields and its Stop as if it read them.

// The entries of one range of keys, as its reader made them; its disks are its own.
struct RangeRows {
    qint64 first = 0;
    qint64 last = 0;
    std::vector<SearchDisk> disks;
    std::vector<SearchRow> rows;
};

// --- the names kept for the next search ---
//
// A search whose words test only the names (the name box ticked, the comment box not) reads
// the name of every entry first, on the reading threads, and then the element query only
// where names match: the query tests each of those entries as before, so the rows are those
// of one reading. The names read are kept, in key order, with the state of the catalog they
// were read in; the next such search tests the kept names instead of reading them again, as
// long as nothing can have changed them: the program's connection to the catalog is the same
// one (SQLite tells when it closes), it changed no row (sqlite3_total_changes64) and no other
// connection committed anything (PRAGMA data_version).

// The names of the entries of one range of keys: each key as its distance from the first,
// and where its name (UTF-8, as SQLite gives it) ends in the bytes. Entries without a name
// match no word and are left out.
struct RangeNames {
    qint64 first = 0;
    qint64 last = 0;
    std::vector<quint32> keys;
    std::vector<quint32> ends;
    std::vector<char> bytes;
};

// Told by SQLite when the connection it is attached to closes.
struct ConnectionMark {
    std::atomic<bool> open{true};
};

struct KeptNames {
    sqlite3* connection = nullptr;
    std::shared_ptr<ConnectionMark> mark;
    qint64 dataVersion = 0;
    qint64 changes = 0;
    std::vector<RangeNames> ranges;
};

// Kept names above this size are not kept: a search reads the names again.
constexpr size_t MaxKeptNameBytes = size_t(512) << 20;

KeptNames& keptNames()
{
    static KeptNames kept;
    return kept;
}

// The state of the program's connection that the kept names depend on.
struct CatalogState {
    qint64 dataVersion = 0;
    qint64 changes = 0;
};

CatalogState catalogState()
{
    return {CatalogDatabase.lookup(QStringLiteral("PRAGMA data_version")).toLongLong(),
            qint64(sqlite3_total_changes64(CatalogDatabase.handle()))};
}

bool keptNamesValid(const KeptNames& kept, const CatalogState& state)
{
    return kept.mark && kept.mark->open && kept.connection == CatalogDatabase.handle() &&
           kept.dataVersion == state.dataVersion && kept.changes == state.changes;
}

// Attaches a mark to the program's connection that SQLite clears when the connection
// closes: a function that nothing calls, whose data SQLite destroys with the connection (or
// when a later mark replaces it). Null when SQLite refuses.
std::shared_ptr<ConnectionMark> markConnection()
{
    auto mark = std::make_shared<ConnectionMark>();
    auto* held = new std::shared_ptr<ConnectionMark>(mark);
    const int rc = sqlite3_create_function_v2(
        CatalogDatabase.handle(), "tarnwick_search_names_mark", 0, SQLITE_UTF8, held,
        [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_null(ctx); }, nullptr, nullptr,
        [](void* p) {
            auto* m = static_cast<std::shared_ptr<ConnectionMark>*>(p);
            (*m)->open = false;
            delete m;
        });
    // On failure SQLite has already destroyed the data.
    return rc == SQLITE_OK ? mark : nullptr;
}

// The word test of the element query when it tests the names only: the words' patterns as
// the query binds them, joined by OR or AND.
struct NameTest {
    std::vector<JetLike> patterns;
    bool all = false;

    bool matches(const char* name, qsizetype size) const
    {
        for (const JetLike& p : patterns) {
            if (p.matchesUtf8(name, size) != all)
                return !all;
        }
        return all;
    }
};

// The name test of the criteria; none when the words also test the comments, when there
// are none, or when a pattern is invalid (the query then reports it as before).
std::optional<NameTest> nameTest(const SearchCriteria& c)
{
    if (!c.inName || c.inComment || c.text.trimmed().isEmpty())
        return std::nullopt;
    const Common::LikeCondition like = Common::GetLike(c.text, Common::LikeField::ElementName, c.exact, c.wordsMode);
    if (like.isEmpty())
        return std::nullopt;
    NameTest test;
    test.all = c.wordsMode != Common::WordsMode::AnyOfTheseWords;
    for (const QVariant& v : like.values) {
        test.patterns.emplace_back(v.toString());
        if (!test.patterns.back().isValid())
            return std::nullopt;
    }
    return test;
}

// Reads the names of a range's entries.
void readNames(Statement& s, RangeNames& names)
{
    // Keys are mostly dense, names short.
    const auto keys = size_t(std::min<qint64>(names.last - names.first + 1, 1 << 20));
    names.keys.reserve(keys);
    names.ends.reserve(keys);
    names.bytes.reserve(keys * 16);
    s.bind(1, names.first).bind(2, names.last);
    sqlite3_stmt* raw = s.handle();
    while (s.step()) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
        if (!text)
            continue;
        const int size = sqlite3_column_bytes(raw, 1);
        names.keys.push_back(quint32(sqlite3_column_int64(raw, 0) - names.first));
        names.bytes.insert(names.bytes.end(), text, text + size);
        names.ends.push_back(quint32(names.bytes.size()));
    }
    s.reset();
}

// The keys of a range's entries whose names match, as the JSON array that the element query
// reads them from; empty when none matches.
QByteArray matchingKeys(const RangeNames& names, const NameTest& test)
{
    QByteArray keys;
    quint32 begin = 0;
    for (size_t i = 0; i < names.keys.size(); ++i) {
        const quint32 end = names.ends[i];
        if (test.matches(names.bytes.data() + begin, qsizetype(end - begin))) {
            keys += keys.isEmpty() ? '[' : ',';
            keys += QByteArray::number(names.first + names.keys[i]);
        }
        begin = end;
    }
    if (!keys.isEmpty())
        keys += ']';
    return keys;
}

// The element query reading the entries of a list of keys, in key order.
QString keysSql(const SqlQuery& q)
{
    return q.sql + QStringLiteral(" AND Elements.ID IN (SELECT value FROM json_each(?))");
}

// What went wrong in a range: the error as the catalog layer raised it, or any other
// exception.
struct RangeFailure {
    size_t range = 0;
    std::optional<ErrRecord> record;
    std::exception_ptr other;
};

// Ranges of about this many keys; at most MaxRanges, so that each reader's work stays large
// against what a range costs to start, and enough of them to keep every reader busy to the end.
constexpr qint64 KeysPerRange = 1024;
constexpr qint64 MaxRanges = 64;
// The page cache of each reader: a range is read once, front to back. The readers map the
// catalog file into memory instead (up to SQLite's limit), so that its pages are read where
// the system keeps them rather than copied into the cache one by one.
constexpr int ReaderCacheKiB = 8192;
constexpr qint64 ReaderMapBytes = qint64(1) << 32;

QString rangeSql(const SqlQuery& q)
{
    return q.sql + QStringLiteral(" AND Elements.ID BETWEEN ? AND ?");
}

// The outermost loop of a query as the engine plans it, e.g. "SCAN Elements".
QString outerLoop(const QString& sql, const QVariantList& values)
{
    Statement plan = CatalogDatabase.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    plan.bindAll(values);
    return plan.step() ? plan.columnText(3) : QString();
}

// The ranges of keys to read the element query in, or none when it cannot be read so:
// another plan, a transaction of the program that other connections would not see, or a
// catalog without a file.
std::vector<RangeRows> keyRanges(const SqlQuery& q)
{
    if (CatalogDatabase.inTransaction() || CatalogDatabase.path().isEmpty())
        return {};
    if (outerLoop(q.sql, q.values) != QLatin1String("SCAN Elements"))
        return {};
    QVariantList values = q.values;
    values << qint64(0) << qint64(0);
    if (!outerLoop(rangeSql(q), values).startsWith(QLatin1String("SEARCH Elements USING INTEGER PRIMARY KEY")))
        return {};
    // One aggregate per query, so that each end is read from the key order directly.
    Statement ends = CatalogDatabase.prepare(
        QStringLiteral("SELECT (SELECT Min(ID) FROM Elements), (SELECT Max(ID) FROM Elements)"));
    if (!ends.step() || ends.columnIsNull(0))
        return {};
    const qint64 first = ends.columnInt64(0);
    const qint64 last = ends.columnInt64(1);
    const qint64 keys = last - first + 1;
    const qint64 count = std::clamp(keys / KeysPerRange, qint64(1), MaxRanges);
    std::vector<RangeRows> ranges;
    ranges.resize(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        ranges[size_t(i)].first = first + keys * i / count;
        ranges[size_t(i)].last = first + keys * (i + 1) / count - 1;
    }
    return ranges;
}

// Reads every range, on as many threads as the machine has cores (this one included). A
// failed range ends the reading: the ranges before it are complete, it keeps the rows read
// before the failure, and the failure is returned. With a name test, each range is read
// where its names match: names holds the names of each range, read here when it is empty.
std::optional<RangeFailure> readRanges(const SqlQuery& q, std::vector<RangeRows>& ranges, const NameTest* test,
                                       std::vector<RangeNames>* names)
{
    const QString path = CatalogDatabase.path();
    const QString sql = test ? keysSql(q) : rangeSql(q);
    const int firstBound = int(q.values.size()) + 1;
    const bool readingNames = test && names->empty();
    if (readingNames) {
        names->resize(ranges.size());
        for (size_t i = 0; i < ranges.size(); ++i) {
            (*names)[i].first = ranges[i].first;
            (*names)[i].last = ranges[i].last;
        }
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<RangeFailure> failures;
    std::mutex failuresLock;

    const auto read = [&] {
        std::optional<Database> db;
        Statement s;
        Statement diskQuery;
        Statement nameQuery;
        size_t i = 0;
        try {
            while (!failed.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < ranges.size()) {
                if (!db) {
                    db = Database::open(path, OpenMode::ReadOnly, {}, ConnectionUse::OneThread);
                    db->execute(QStringLiteral("PRAGMA cache_size = -%1").arg(ReaderCacheKiB));
                    db->execute(QStringLiteral("PRAGMA mmap_size = %1").arg(ReaderMapBytes));
                    s = db->prepare(sql);
                    s.bindAll(q.values);
                    diskQuery = db->prepare(ElementDiskSql());
                    if (readingNames)
                        nameQuery = db->prepare(
                            QStringLiteral("SELECT ID, ElementName FROM Elements WHERE ID BETWEEN ? AND ?"));
                }
                RangeRows& range = ranges[i];
                // The names and the entries of a range are read in one transaction, so that
                // both are of the same state of the catalog.
                bool snapshot = false;
                QByteArray keys;
                if (test) {
                    RangeNames& rangeNames = (*names)[i];
                    if (readingNames) {
                        db->execute(QStringLiteral("BEGIN"));
                        snapshot = true;
                        readNames(nameQuery, rangeNames);
                    }
                    keys = matchingKeys(rangeNames, *test);
                    if (!keys.isEmpty())
                        s.bind(firstBound, QString::fromLatin1(keys));
                } else {
                    s.bind(firstBound, range.first).bind(firstBound + 1, range.last);
                }
                RowReader reader;
                try {
                    if (!test || !keys.isEmpty()) {
                        while (s.step())
                            addElementRowAlone(reader, s, diskQuery);
                        s.reset();
                    }
                } catch (...) {
                    range.disks = std::move(reader.disks);
                    range.rows = std::move(reader.rows);
                    throw;
                }
                range.disks = std::move(reader.disks);
                range.rows = std::move(reader.rows);
                if (snapshot)
                    db->execute(QStringLiteral("COMMIT"));
            }
        } catch (const AppError& e) {
            failed = true;
            const std::lock_guard lock(failuresLock);
            failures.push_back({i, e.record(), nullptr});
        } catch (...) {
            failed = true;
            const std::lock_guard lock(failuresLock);
            failures.push_back({i, std::nullopt, std::current_exception()});
        }
    };

    const size_t readers = std::min<size_t>(ranges.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    threads.reserve(readers - 1);
    try {
        for (size_t t = 1; t < readers; ++t)
            threads.emplace_back(read);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones running and this one read every range.
    }
    read();
    for (std::thread& t : threads)
        t.join();

    if (failures.empty())
        return std::nullopt;
    return *std::min_element(failures.begin(), failures.end(),
                             [](const RangeFailure& a, const RangeFailure& b) { return a.range < b.range; });
}

// Reads the ranges of the element query, through the kept names when the words test only
// the names: kept ones when they are still those of the catalog, else read now and kept.
std::optional<RangeFailure> readElementRanges(const SqlQuery& q, std::vector<RangeRows>& ranges,
                                              const SearchCriteria& criteria)
{
    const std::optional<NameTest> test = nameTest(criteria);
    if (!test)
        return readRanges(q, ranges, nullptr, nullptr);
    // The keys must be looked up one by one in key order.
    QVariantList values = q.values;
    values << QStringLiteral("[1]");
    if (outerLoop(keysSql(q), values) != QLatin1String("SEARCH Elements USING INTEGER PRIMARY KEY (rowid=?)"))
        return readRanges(q, ranges, nullptr, nullptr);
    KeptNames& kept = keptNames();
    const CatalogState state = catalogState();
    const auto sameRanges = [&] {
        if (kept.ranges.size() != ranges.size())
            return false;
        for (size_t i = 0; i < ranges.size(); ++i) {
            if (kept.ranges[i].first != ranges[i].first || kept.ranges[i].last != ranges[i].last)
                return false;
        }
        return true;
    };
    if (keptNamesValid(kept, state) && sameRanges())
        return readRanges(q, ranges, &*test, &kept.ranges);

    kept = KeptNames();
    // A key must fit the kept distance from its range's first key.
    for (const RangeRows& range : ranges) {
        if (range.last - range.first > qint64(std::numeric_limits<quint32>::max()))
            return readRanges(q, ranges, nullptr, nullptr);
    }
    std::vector<RangeNames> names;
    std::optional<RangeFailure> failure = readRanges(q, ranges, &*test, &names);
    if (failure)
        return failure;
    size_t bytes = 0;
    for (const RangeNames& n : names)
        bytes += n.bytes.size() + 8 * n.keys.size();
    if (bytes > MaxKeptNameBytes)
        return std::nullopt;
    kept.mark = markConnection();
    if (!kept.mark)
        return std::nullopt;
    kept.connection = CatalogDatabase.handle();
    kept.dataVersion = state.dataVersion;
    kept.changes = state.changes;
    kept.ranges = std::move(names);
    return std::nullopt;
}

// Makes a row of a range one of the run's rows, where it lies: its disk is taken over the
// first time.
void takeRangeRow(RowReader& reader, RangeRows& range, std::vector<int>& diskIndex, SearchRow& row)
{
    int& disk = diskIndex[size_t(row.disk)];
    if (disk < 0)
        disk = reader.adopt(range.disks[size_t(row.disk)]);
    row.disk = disk;
}

// The rows of a run: those read on this thread (disks first), then those of the ranges taken,
// each range's rows where its reader put them.
struct RunRows {
    std::vector<std::vector<SearchRow>> ranges;
    // The range being taken and how many of its rows are.
    RangeRows* taking = nullptr;
    size_t taken = 0;

    // The range's first taken rows join the run's rows.
    void endRange()
    {
        if (!taking)
            return;
        taking->rows.resize(taken);
        if (!taking->rows.empty())
            ranges.push_back(std::move(taking->rows));
        taking = nullptr;
        taken = 0;
    }

    std::vector<std::vector<SearchRow>> blocks(RowReader& reader)
    {
        endRange();
        std::vector<std::vector<SearchRow>> all;
        all.reserve(ranges.size() + 1);
        all.push_back(std::move(reader.rows));
        for (std::vector<SearchRow>& rows : ranges)
            all.push_back(std::move(rows));
        ranges.clear();
        return all;
    }
};

} // namespace

qint64 YieldInterval(qint64 count)
{
    if (count <= 0)
        return 1;
    return (count + 999) / 1000;
}

SearchCounts StartSearch(const SearchCriteria& criteria, SearchResultModel& results, SearchProgress& progress,
                         const QLocale& locale)
{
    ErrScope err("SearchWindow.StartSearch");
    SearchCounts counts;
    RowReader reader;
    // Outside the try: the rows of a range being taken stay in it until they join the run's.
    std::vector<RangeRows> ranges;
    RunRows taken;
    bool progressShown = false;
    results.clear();
    try {
        // Disk phase: no yield, no stop.
        ERR_LINE;
        const SqlQuery diskQuery = GetWhereDisk(criteria, locale);
        if (!diskQuery.isEmpty()) {
            ERR_LINE;
            Statement q = open(diskQuery);
            while (q.step()) {
                addDiskRow(reader, q);
                counts.disks += 1;
            }
        }

        // Element phase.
        SqlQuery countQuery;
        ERR_LINE;
        const SqlQuery elementQuery = GetWhere(criteria, countQuery, locale);
        // The ranges are read without the disk's fields at every row.
        const SqlQuery rowsQuery = ElementRowsQuery(elementQuery);
        if (!elementQuery.isEmpty()) {
            ERR_LINE;
            ranges = keyRanges(rowsQuery);
        }
        if (!ranges.empty()) {
            ERR_LINE;
            const std::optional<RangeFailure> failure = readElementRanges(rowsQuery, ranges, criteria);
            if (failure) {
                // The rows read before the failure stay in the list.
                for (size_t i = 0; i <= failure->range && i < ranges.size(); ++i) {
                    RangeRows& range = ranges[i];
                    std::vector<int> diskIndex(range.disks.size(), -1);
                    taken.taking = &range;
                    for (SearchRow& row : range.rows) {
                        takeRangeRow(reader, range, diskIndex, row);
                        ++taken.taken;
                    }
                    taken.endRange();
                }
                if (failure->record)
                    ErrRaise(*failure->record);
                std::rethrow_exception(failure->other);
            }
            qint64 count = 0;
            for (const RangeRows& range : ranges)
                count += qint64(range.rows.size());
            if (count > 0) {
                progress.showProgress(count);
                progressShown = true;
                const qint64 interval = YieldInterval(count);
                qint64 position = 0;
                bool stopped = false;
                for (RangeRows& range : ranges) {
                    std::vector<int> diskIndex(range.disks.size(), -1);
                    taken.taking = &range;
                    for (SearchRow& row : range.rows) {
                        if (progress.stopRequested()) {
                            stopped = true;
                            break;
                        }
                        ++position;
                        if (position % interval == 0)
                            progress.yieldAt(position);
                        (row.kind == SearchRow::Folder ? counts.folders : counts.files) += 1;
                        takeRangeRow(reader, range, diskIndex, row);
                        ++taken.taken;
                    }
                    taken.endRange();
                    if (stopped)
                        break;
                }
                progress.hideProgress();
                progressShown = false;
            }
        } else {
            qint64 count = 0;
            if (!elementQuery.isEmpty()) {
                ERR_LINE;
                Statement c = open(countQuery);
                if (c.step())
                    count = c.columnInt64(0);
            }
            if (count > 0) {
                progress.showProgress(count);
                progressShown = true;
                const qint64 interval = YieldInterval(count);
                ERR_LINE;
                Statement q = open(elementQuery);
                qint64 position = 0;
                while (q.step()) {
                    if (progress.stopRequested())
                        break;
                    ++position;
                    if (position % interval == 0)
                        progress.yieldAt(position);
                    ERR_LINE;
                    (addElementRow(reader, q, elementDiskOf(reader, q), EntryColumns) ? counts.folders
                                                                                      : counts.files) += 1;
                }
                progress.hideProgress();
                progressShown = false;
            }
        }
    } catch (...) {
        ErrorHandling::ErrPreserve();
        if (progressShown)
            progress.hideProgress();
        results.setRows(std::move(reader.disks), taken.blocks(reader), ShowFolderSizePref);
        throw;
    }

    ERR_LINE;
    results.setRows(std::move(reader.disks), taken.blocks(reader), ShowFolderSizePref);
    if (results.rowCount() > 0) {
        results.resort();
        results.clearCurrent();
    }
    return counts;
}

QString LanguageConvertedSearchStatusbar(double cntFiles, double cntFolders, double cntDisks, const QLocale& locale)
{
    ErrScope err("SearchWindow.LanguageConvertedSearchStatusbar(cntFiles,cntFolders,cntDisks)", cntFiles, cntFolders,
                 cntDisks);
    const auto part = [&](double n, const QString& one, const QString& many) -> QString {
        return Common::SizeCorrectView(n, 0, false, locale) + u' ' + (n == 1 ? one : many);
    };
    return part(cntFiles, lngCountFile, lngCountFiles) + QStringLiteral(", ") +
           part(cntFolders, lngCountFolder, lngCountFolders) + QStringLiteral(", ") +
           part(cntDisks, lngCountDisk, lngCountDisks);
}

QString LanguageConvertedSelectedObjects(double cnt, const QLocale& locale)
{
    ErrScope err("SearchWindow.LanguageConvertedSelectedObjects(cnt)", cnt);
    return Common::SizeCorrectView(cnt, 0, false, locale) + u' ' + (cnt == 1 ? lngObjectSelected : lngObjectsSelected);
}

QString SelectionStatusText(double count, double totalSize, const QLocale& locale)
{
    const QString size = !std::isfinite(totalSize) ? QString()
                         : totalSize < 1000        ? Common::SizeCorrectView(totalSize, 1, false, locale)
                                                   : Common::RoundEx(totalSize, false, locale);
    return LanguageConvertedSelectedObjects(count, locale) + QStringLiteral(" (") + lngSizePrefix + size + u')';
}

} // namespace CatalogSearch
