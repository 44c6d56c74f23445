// Start-up reading of the preferences from a full store, single reads and writes, and the
// size texts that every list row formats.

#include "base/SettingsStore.h"
#include "core/Common.h"
#include "core/EnglishTexts.h"
#include "core/UserSettings.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A store with every preference and a few hundred other keys, as after long use.
void fillStore()
{
// Only the key's spelling reaches the store: #key turns it into the stored name, and the type,
// default and font flag go unused, so each preference holds the text 1 whatever its type.
#define TARNWICK_FILL(key, type, def, withFont) \
    SettingsStore::write(SettingsStore::Section::PreferencesNew, QStringLiteral(#key), QStringLiteral("1"));
    TARNWICK_PREFERENCES(TARNWICK_FILL)
#undef TARNWICK_FILL
    for (int column = 0; column < 30; ++column)
        for (const char* key : {"Width", "Visible", "Position"})
            SettingsStore::write(SettingsStore::Section::ColumnHeaders12 + u'\\' + QString::number(column),
                                 QString::fromLatin1(key), QString::number(column * 100));
    // Entries are numbered from 1, so the keys run from 1 to 20.
    for (int i = 1; i <= 20; ++i)
        SettingsStore::write(SettingsStore::Section::Recent, QString::number(i),
                             QStringLiteral("/home/user/catalogs/catalog%1.tnwc").arg(i));
}

void BM_IniPreferences(benchmark::State& state)
{
    for (auto _ : state)
        UserSettings::IniPreferences();
}
BENCHMARK(BM_IniPreferences);

void BM_ReadOneKey(benchmark::State& state)
{
    // DoNotOptimize uses the value read, which keeps the compiler from dropping a read with no
    // other use.
    for (auto _ : state)
        benchmark::DoNotOptimize(UserSettings::Pref::AnimationSpeed.read());
}
BENCHMARK(BM_ReadOneKey);

void BM_WriteOneKey(benchmark::State& state)
{
    // The value is raised before each write, so no write in the loop repeats the one before it.
    // The count starts at 0 again at each call of this function, and past 32767 it wraps to
    // -32768.
    qint16 v = 0;
    for (auto _ : state)
        UserSettings::Pref::AnimationSpeed.write(++v);
}
BENCHMARK(BM_WriteOneKey);

// A list's column layout: 60 columns of three keys each.
void writeLayout()
{
    // One call makes 180 writes. The values depend only on the column (column 59 stores 413), so
    // later calls store the same texts again.
    for (int column = 0; column < 60; ++column)
        for (const char* key : {"Width", "Visible", "Position"})
            SettingsStore::write(SettingsStore::Section::ColumnHeaders81 + u'\\' + QString::number(column),
                                 QString::fromLatin1(key), QString::number(column * 7));
}

void BM_WriteLayout(benchmark::State& state)
{
    for (auto _ : state)
        writeLayout();
}
BENCHMARK(BM_WriteLayout)->Unit(benchmark::kMillisecond);

void BM_WriteLayoutInABatch(benchmark::State& state)
{
    for (auto _ : state) {
        // The batch is opened before the 180 writes of writeLayout and committed within the timed
        // loop, so its own cost counts in the comparison with BM_WriteLayout.
        SettingsStore::Batch batch;
        writeLayout();
        batch.commit();
    }
}
BENCHMARK(BM_WriteLayoutInABatch)->Unit(benchmark::kMillisecond);

void BM_RoundEx(benchmark::State& state)
{
    double n = 1000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Common::RoundEx(n));
        // The sizes climb by a constant factor (1000, 1370, 1876.9 and so on), so small and huge
        // numbers get equal weight. The first one at or above 1e12 is still formatted, then the
        // climb restarts.
        n = n < 1e12 ? n * 1.37 : 1000;
    }
}
BENCHMARK(BM_RoundEx);

void BM_SizeCorrectViewKilobytes(benchmark::State& state)
{
    double n = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Common::SizeCorrectView(n, 2));
        n = n < 1e12 ? n * 1.37 : 1;
    }
}
BENCHMARK(BM_SizeCorrectViewKilobytes);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The path must be set before fillStore, so that the writes land in the temporary folder,
    // which goes when dir does. The benchmarks share this one store, and what one of them writes
    // stays there for the next.
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
    EnglishTexts::lngEng();
    EnglishTexts::lngEng2();
    fillStore();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
