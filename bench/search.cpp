// Searches of a catalog of about 1,000,000 entries (a scan of the tree that make-tree generates
// with 900,000 files in 100,000 folders; 954,798 entries once scanned): a word found in one
// name in 37 (25,476 rows), a mask found in one in 17 (57,132 rows), a word found nowhere,
// everything, and the sorts of the word's result by columns of each rule.
//
// The tree and its catalog are made once and kept under $TARNWICK_BENCH_TREES (default:
// tarnwick-bench-trees in the temporary folder); the first run takes minutes. Run:
//     build/release/bench/bench_search

#include "BenchTrees.h"
#include "catalog/CatalogState.h"
#include "catalog/mAccess.h"
#include "catalog/mLogin.h"
#include "catalog/mMain.h"
#include "core/mLanguageEng.h"
#include "lists/ListColumns.h"
#include "scan/mScanCD.h"
#include "search/SearchCriteria.h"
#include "search/SearchResultModel.h"
#include "search/SearchRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using bench::benchFolder;
using bench::NullHost;
using bench::tree;

// The run's progress without a window: counts the yields.
class NullProgress : public mSearch::SearchProgress {
public:
    qint64 yields = 0;
    void showProgress(qint64) override { }
    void yieldAt(qint64) override { ++yields; }
    void hideProgress() override { }
    bool stopRequested() const override { return false; }
};

// The catalog of the scanned tree, made once and opened as the program opens a catalog.
void openCatalog()
{
    if (DatabaseOpen)
        return;
    const QString catalog = benchFolder() + QStringLiteral("/search-1M.tnwc");
    if (!QFile::exists(catalog + QStringLiteral(".done"))) {
        QString drive = tree(900000, 100000);
        QFile::remove(catalog);
        CatalogPath = catalog;
        if (mAccess::CreateDB(catalog, false) != 1)
            std::abort();
        NullHost host;
        std::fprintf(stderr, "Scanning into %s ...\n", qPrintable(catalog));
        if (mScanCD::Scan(drive, {}, host))
            std::abort();
        mMain::Closing();
        QFile(catalog + QStringLiteral(".done")).open(QIODevice::WriteOnly);
    }
    CatalogPath = catalog;
    if (!mLogin::LoginCnn(false))
        std::abort();
}

mSearch::SearchCriteria allDisks(const QString& text)
{
    mSearch::SearchCriteria c;
    c.driveTypes << mSearch::DriveTypeRow{QStringLiteral("FIXED"), true}
                 << mSearch::DriveTypeRow{QStringLiteral("FOLDER"), true};
    c.text = text;
    return c;
}

void runSearch(benchmark::State& state, const QString& text)
{
    openCatalog();
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    mSearch::SearchResultModel results;
    results.setLocale(en);
    mSearch::SearchCounts counts;
    for (auto _ : state) {
        NullProgress progress;
        counts = mSearch::StartSearch(allDisks(text), results, progress, en);
        state.counters["yields"] = double(progress.yields);
    }
    state.counters["rows"] = double(results.rowCount());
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

// Sorting the word's result (25,476 rows) by columns of each rule.
void BM_SortResult(benchmark::State& state)
{
    openCatalog();
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    mSearch::SearchResultModel results;
    results.setLocale(en);
    NullProgress progress;
    mSearch::StartSearch(allDisks(QStringLiteral("report")), results, progress, en);
    const int column = int(state.range(0));
    for (auto _ : state) {
        results.setSortState(column, 1);
        results.sortBy(column);
    }
    state.counters["rows"] = double(results.rowCount());
}
BENCHMARK(BM_SortResult)
    ->Arg(int(mLV::SearchColumn::Name))
    ->Arg(int(mLV::SearchColumn::Path))
    ->Arg(int(mLV::SearchColumn::Size))
    ->Arg(int(mLV::SearchColumn::Type))
    ->Arg(int(mLV::SearchColumn::Date))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    mLanguageEng::lngEng();
    mLanguageEng::lngEng2();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    mMain::Closing();
    return 0;
}
