// Searches of a catalog of about 1,000,000 entries (a scan of the tree that make-tree generates
// with 900,000 files in 100,000 folders; 954,798 entries once scanned): a word found in one
// name in 37 (25,476 rows), a mask found in one in 17 (57,132 rows), a word found nowhere,
// everything, and the sorts of the word's result by columns of each rule. Beside them, in the
// same run, plocate answering the same questions about the same tree (when it is installed:
// scripts/setup-bench.sh), and a word search in a catalog of 10,000,000 entries written
// directly.
//
// Each search reports its CPU time over all threads (cpu_all_ms, per iteration) beside the
// wall time; plocate's is that of the child process.
//
// The trees and catalogs are made once and kept under $TARNWICK_BENCH_TREES (default:
// tarnwick-bench-trees in the temporary folder); the first run takes minutes. Run:
//     build/release/bench/bench_search --benchmark_filter='Search(Word|Mask|Nothing)|Plocate'
//     build/release/bench/bench_search --benchmark_filter=TenMillion
// The searches by name after the first of a catalog test the names that the one before kept;
// the ...First benchmarks are each the first search after the catalog is opened.

#include "BenchTrees.h"
#include "catalog/CatalogConnection.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/Program.h"
#include "core/EnglishTexts.h"
#include "lists/ListColumns.h"
#include "platform/Database.h"
#include "scan/Scanner.h"
#include "search/SearchCriteria.h"
#include "search/SearchResultModel.h"
#include "search/SearchRun.h"
#include "state/CatalogState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using bench::benchFolder;
using bench::cpuMs;
using bench::NullHost;
using bench::tree;

// The run's progress without a window: counts the yields.
class NullProgress : public CatalogSearch::SearchProgress {
public:
    qint64 yields = 0;
    void showProgress(qint64) override { }
    void yieldAt(qint64) override { ++yields; }
    void hideProgress() override { }
    bool stopRequested() const override { return false; }
};

// Opens a catalog as the program opens one, closing the one open before.
void useCatalog(const QString& catalog)
{
    if (DatabaseOpen && CatalogPath == catalog)
        return;
    if (DatabaseOpen)
        Program::Closing();
    CatalogPath = catalog;
    if (!CatalogConnection::LoginCnn(false))
        std::abort();
}

// The catalog of the scanned tree, made once.
void openCatalog()
{
    const QString catalog = benchFolder() + QStringLiteral("/search-1M.tnwc");
    if (!QFile::exists(catalog + QStringLiteral(".done"))) {
        if (DatabaseOpen)
            Program::Closing();
        QString drive = tree(900000, 100000);
        QFile::remove(catalog);
        CatalogPath = catalog;
        if (CatalogMaintenance::CreateDB(catalog, false) != 1)
            std::abort();
        NullHost host;
        std::fprintf(stderr, "Scanning into %s ...\n", qPrintable(catalog));
        if (Scanner::Scan(drive, {}, host))
            std::abort();
        Program::Closing();
        QFile(catalog + QStringLiteral(".done")).open(QIODevice::WriteOnly);
    }
    useCatalog(catalog);
}

// A catalog of 10,000,000 entries in 100,000 folders of one disk, written directly: names
// like those of make-tree (one in 36 holds "report"), sizes and dates.
void openTenMillionCatalog()
{
    const QString catalog = benchFolder() + QStringLiteral("/search-10M.tnwc");
    if (!QFile::exists(catalog + QStringLiteral(".done"))) {
        if (DatabaseOpen)
            Program::Closing();
        QDir().mkpath(benchFolder());
        QFile::remove(catalog);
        CatalogPath = catalog;
        if (CatalogMaintenance::CreateDB(catalog, false) != 1)
            std::abort();
        std::fprintf(stderr, "Writing 10,000,000 entries into %s ...\n", qPrintable(catalog));
        Database db = Database::open(catalog, OpenMode::ReadWrite);
        db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        db.execute(QStringLiteral("BEGIN"));
        db.execute(QStringLiteral("INSERT INTO CDs (IDCD, DriveType, Label, Drive_Folder, FolderName, IDC, IDX, "
                                  "IsFolder) VALUES (1, 'FIXED', 'BENCH', '/bench/', 'bench', 1, 1, 0)"));
        db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                                  "INSERT INTO Paths (IDPATH, IDCD, Path, IsArchive) "
                                  "SELECT i, 1, '/bench/dir' || i || '/', 0 FROM n"));
        db.execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000000), "
            "w(k, word) AS (VALUES (0, 'report'), (1, 'holiday'), (2, 'track'), (3, 'Photo'), (4, 'backup'), "
            "(5, 'notes'), (6, 'draft'), (7, 'final'), (8, 'mix'), (9, 'scan'), (10, 'Ärger'), (11, 'café'), "
            "(12, 'naïve'), (13, 'résumé'), (14, '東京'), (15, 'data set'), (16, 'v2'), (17, 'old copy')), "
            "x(k, ext) AS (VALUES (0, '.txt'), (1, '.jpg'), (2, '.JPG'), (3, '.mp3'), (4, '.flac'), (5, '.pdf'), "
            "(6, '.doc'), (7, '.cpp'), (8, '.h'), (9, '.tar.gz'), (10, '.iso'), (11, '.mkv'), (12, ''), "
            "(13, '.png'), (14, '.xml')) "
            "INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, LastWriteTime, IsFolder, Ext) "
            "SELECT i, (i - 1) / 100 + 1, "
            "CASE WHEN (i * 48271) % 36 < 18 THEN (SELECT word FROM w WHERE k = (i * 48271) % 36) || '_' || i "
            "ELSE 'file' || printf('%07d', i) END || (SELECT ext FROM x WHERE k = (i * 16807) % 15), "
            "(i * 7919) % 1000000, 40000 + (i % 6000), 0, '' FROM n"));
        db.execute(QStringLiteral("COMMIT"));
        db.close();
        QFile(catalog + QStringLiteral(".done")).open(QIODevice::WriteOnly);
    }
    useCatalog(catalog);
}

CatalogSearch::SearchCriteria allDisks(const QString& text)
{
    CatalogSearch::SearchCriteria c;
    c.driveTypes << CatalogSearch::DriveTypeRow{QStringLiteral("FIXED"), true}
                 << CatalogSearch::DriveTypeRow{QStringLiteral("FOLDER"), true};
    c.text = text;
    return c;
}

// first: each search is the first after the catalog is opened (the names it reads are not
// kept yet); otherwise searches by name after the first test the names kept by the one before.
void runSearch(benchmark::State& state, const QString& text, bool tenMillion = false, bool first = false)
{
    const auto open = [&] {
        if (tenMillion)
            openTenMillionCatalog();
        else
            openCatalog();
    };
    open();
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    CatalogSearch::SearchResultModel results;
    results.setLocale(en);
    CatalogSearch::SearchCounts counts;
    double cpu = 0;
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            Program::Closing();
            open();
            state.ResumeTiming();
        }
        NullProgress progress;
        const double before = cpuMs();
        counts = CatalogSearch::StartSearch(allDisks(text), results, progress, en);
        cpu += cpuMs() - before;
        state.counters["yields"] = double(progress.yields);
    }
    state.counters["rows"] = double(results.rowCount());
    state.counters["cpu_all_ms"] = cpu / double(state.iterations());
}

// plocate over the same tree: file names only (-b), letters in any case (-i), its output
// thrown away. A word without wildcards is a part of the name, as in the search.
void runPlocate(benchmark::State& state, const QString& text)
{
    const QString index = bench::plocateIndex(tree(900000, 100000));
    if (index.isEmpty()) {
        state.SkipWithError("plocate is not installed (scripts/setup-bench.sh)");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        const double before = cpuMs();
        bench::runQuietly(QStringLiteral("plocate"),
                          {QStringLiteral("-d"), index, QStringLiteral("-b"), QStringLiteral("-i"), text});
        cpu += cpuMs() - before;
    }
    state.counters["cpu_all_ms"] = cpu / double(state.iterations());
}

void BM_SearchWord(benchmark::State& state)
{
    runSearch(state, QStringLiteral("report"));
}
BENCHMARK(BM_SearchWord)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchMask(benchmark::State& state)
{
    runSearch(state, QStringLiteral("*.pdf"));
}
BENCHMARK(BM_SearchMask)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchWordFirst(benchmark::State& state)
{
    runSearch(state, QStringLiteral("report"), false, true);
}
BENCHMARK(BM_SearchWordFirst)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchNothingFoundFirst(benchmark::State& state)
{
    runSearch(state, QStringLiteral("no-such-name"), false, true);
}
BENCHMARK(BM_SearchNothingFoundFirst)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchNothingFound(benchmark::State& state)
{
    runSearch(state, QStringLiteral("no-such-name"));
}
BENCHMARK(BM_SearchNothingFound)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchEverything(benchmark::State& state)
{
    runSearch(state, QString());
}
BENCHMARK(BM_SearchEverything)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_PlocateWord(benchmark::State& state)
{
    runPlocate(state, QStringLiteral("report"));
}
BENCHMARK(BM_PlocateWord)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlocateMask(benchmark::State& state)
{
    runPlocate(state, QStringLiteral("*.pdf"));
}
BENCHMARK(BM_PlocateMask)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlocateNothingFound(benchmark::State& state)
{
    runPlocate(state, QStringLiteral("no-such-name"));
}
BENCHMARK(BM_PlocateNothingFound)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchWordTenMillion(benchmark::State& state)
{
    runSearch(state, QStringLiteral("report"), true);
}
BENCHMARK(BM_SearchWordTenMillion)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchWordTenMillionFirst(benchmark::State& state)
{
    runSearch(state, QStringLiteral("report"), true, true);
}
BENCHMARK(BM_SearchWordTenMillionFirst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Sorting the word's result (25,476 rows) by columns of each rule.
void BM_SortResult(benchmark::State& state)
{
    openCatalog();
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    CatalogSearch::SearchResultModel results;
    results.setLocale(en);
    NullProgress progress;
    CatalogSearch::StartSearch(allDisks(QStringLiteral("report")), results, progress, en);
    const int column = int(state.range(0));
    for (auto _ : state) {
        results.setSortState(column, 1);
        results.sortBy(column);
    }
    state.counters["rows"] = double(results.rowCount());
}
BENCHMARK(BM_SortResult)
    ->Arg(int(Lists::SearchColumn::Name))
    ->Arg(int(Lists::SearchColumn::Path))
    ->Arg(int(Lists::SearchColumn::Size))
    ->Arg(int(Lists::SearchColumn::Type))
    ->Arg(int(Lists::SearchColumn::Date))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    EnglishTexts::lngEng();
    EnglishTexts::lngEng2();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Program::Closing();
    return 0;
}
