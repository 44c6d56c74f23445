// A whole scan (walk and write) of a generated tree, against find printing the same facts of
// the same tree and plocate's updatedb indexing it (when installed: scripts/setup-bench.sh),
// in the same run; and the peak memory of a scan of a million entries. Each reports its CPU
// time over all threads and child processes (cpu_all_ms, per iteration).
//
// The trees are made once by the project's make-tree script and kept for later runs under
// $TARNWICK_BENCH_TREES (default: tarnwick-bench-trees in the temporary folder); the first run
// takes minutes to make them. Run:
//     build/release/bench/bench_scan --benchmark_filter='Find|Scan'   (220,000 entries)
//     build/release/bench/bench_scan --benchmark_filter=Million       (1,000,000 entries)

#include "BenchTrees.h"
#include "catalog/CatalogMaintenance.h"
#include "core/EnglishTexts.h"
#include "scan/Scanner.h"
#include "state/CatalogState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using bench::benchFolder;
using bench::cpuMs;
using bench::NullHost;
using bench::tree;

void runFind(const QString& path)
{
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    find.start(QStringLiteral("find"), {path, QStringLiteral("-printf"), QStringLiteral("%s %T@ %A@ %p\\n")});
    find.waitForFinished(-1);
}

// One scan into a new catalog, the catalog deleted afterwards; the scan's CPU time. Without the
// pointer map, the catalog is made as catalogs were before they had one.
double scanOnce(const QString& path, benchmark::State* state, bool pointerMap = true)
{
    QTemporaryDir dir;
    CatalogPath = dir.filePath(QStringLiteral("bench.tnwc"));
    if (CatalogMaintenance::CreateDB(CatalogPath, false) != 1)
        std::abort();
    if (!pointerMap) {
        CatalogDatabase.execute(QStringLiteral("PRAGMA auto_vacuum = NONE"));
        CatalogDatabase.execute(QStringLiteral("VACUUM"));
    }
    NullHost host;
    QString drive = path;
    const double before = cpuMs();
    if (state)
        state->ResumeTiming();
    const bool failed = Scanner::Scan(drive, {}, host);
    if (state)
        state->PauseTiming();
    const double cpu = cpuMs() - before;
    if (failed)
        std::abort();
    CatalogDatabase.close();
    return cpu;
}

qint64 statusKiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void BM_Find(benchmark::State& state)
{
    const QString path = tree(200000, 20000);
    runFind(path); // warm
    double cpu = 0;
    for (auto _ : state) {
        const double before = cpuMs();
        runFind(path);
        cpu += cpuMs() - before;
    }
    state.counters["cpu_all_ms"] = cpu / double(state.iterations());
}
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond)->UseRealTime();

// plocate's updatedb writing a new index of the same tree (an old index would let it skip
// the folders that did not change).
void BM_Updatedb(benchmark::State& state)
{
    const QString path = tree(200000, 20000);
    runFind(path); // warm
    QTemporaryDir dir;
    const QString index = dir.filePath(QStringLiteral("tree.db"));
    const QStringList arguments{QStringLiteral("--database-root"),
                                path,
                                QStringLiteral("--output"),
                                index,
                                QStringLiteral("--require-visibility"),
                                QStringLiteral("no"),
                                QStringLiteral("--prunepaths"),
                                QString()};
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(index);
        const double before = cpuMs();
        state.ResumeTiming();
        if (!bench::runQuietly(QStringLiteral("updatedb"), arguments)) {
            state.SkipWithError("plocate's updatedb is not installed (scripts/setup-bench.sh)");
            return;
        }
        cpu += cpuMs() - before;
    }
    state.counters["cpu_all_ms"] = cpu / double(state.iterations());
}
BENCHMARK(BM_Updatedb)->Unit(benchmark::kMillisecond)->UseRealTime();

// The argument: whether the new catalog has the pointer map (as the program makes it).
void BM_Scan(benchmark::State& state)
{
    const QString path = tree(200000, 20000);
    runFind(path); // warm
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cpu += scanOnce(path, &state, state.range(0) != 0);
        state.ResumeTiming();
    }
    state.counters["entries"] = 220000;
    state.counters["cpu_all_ms"] = cpu / double(state.iterations());
}
BENCHMARK(BM_Scan)->ArgName("pointer_map")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak resident memory of the process while it scans 900,000 files in 100,000 folders.
void BM_MillionEntriesPeakMemory(benchmark::State& state)
{
    const QString path = tree(900000, 100000);
    runFind(path);
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 before = statusKiB("VmRSS:");
        // Resets the process's peak resident size to its current size.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        scanOnce(path, &state);
        state.ResumeTiming();
        state.counters["peak_MB"] = double(statusKiB("VmHWM:")) / 1024.0;
        state.counters["before_MB"] = double(before) / 1024.0;
    }
}
BENCHMARK(BM_MillionEntriesPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    EnglishTexts::lngEng();
    EnglishTexts::lngEng2();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
