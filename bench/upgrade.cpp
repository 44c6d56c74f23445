// The catalog upgrade on a large catalog of the format before the asking steps: 1,000,000
// entries in 2,000 folders of one disk, each asking step on a fresh copy of it (commit
// included), then the whole asking chain; and what the silent chain costs at every connection
// of a current catalog of the same size.

#include "catalog/CatalogConnection.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/CatalogSchema.h"
#include "catalog/Program.h"
#include "platform/Database.h"
#include "platform/Workspace.h"
#include "state/CatalogState.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int Folders = 2000;
constexpr int EntriesPerFolder = 500;

// main sets all three before a benchmark runs. The old catalog serves only as the source of
// copies, the work file is replaced by each openCopy, and the current catalog is opened in place.
QString oldPath;
QString currentPath;
QString workPath;

// The catalog format without what the asking steps add: Path holds at most 255 characters.
void createOldFormat(Database& db)
{
    // Matches on table and field together, because a name such as ScannedArchives occurs in both
    // Elements and CDs and IsFolder must go from Elements alone.
    const auto asked = [](const QString& table, const QString& field) {
        static const QStringList fields{"Elements.TrackN",       "Elements.IsFolder",        "Elements.Ext",
                                        "Elements.UnpackedSize", "Elements.ScannedArchives", "CDs.ScannedArchives",
                                        "CDs.DiskNumber",        "Paths.IsArchive"};
        return fields.contains(table + u'.' + field);
    };
    // Each definition is taken by value, so cutting fields here changes a copy and not the
    // program's schema.
    for (TableDef table : CatalogSchema::tables()) {
        std::erase_if(table.fields, [&](const FieldDef& f) { return asked(table.name, f.name); });
        // Besides losing IsArchive above, Paths gives up all its indexes, and its Path field is
        // replaced by a plain text field of 255 characters.
        if (table.name == u"Paths") {
            table.indexes.clear();
            for (FieldDef& f : table.fields) {
                if (f.name == u"Path")
                    f = {f.name, JetType::Text, 255, false, {}, false};
            }
        }
        db.createTable(table);
    }
    for (const QueryDef& q : CatalogSchema::queries())
        db.createQuery(q);
}

// Writes the same folders and entries in either format. The old format has no IsFolder or Ext
// column in Elements, so current selects the insert that may name them; the six bound values are
// the same in both.
void fill(Database& db, bool current)
{
    db.execute(QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX) VALUES (1, 'Disk', 1, 1)"));
    // A Null FullPW means no password, so only the empty password matches for full access.
    db.execute(QStringLiteral("INSERT INTO AccessMode (FullPW) VALUES (NULL)"));
    Statement folder = db.prepare(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (?, 1, ?)"));
    Statement entry = db.prepare(
        current ? QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, IDPATHSELF, IsAudio, "
                                 "IsFolder, Ext) VALUES (?, ?, ?, ?, ?, ?, 0, 'jpg')")
                : QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, IDPATHSELF, IsAudio) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"));
    qint64 id = 0;
    for (int f = 1; f <= Folders; ++f) {
        folder.bind(1, f).bind(2, QStringLiteral("/media/disk/folder %1/").arg(f)).exec();
        folder.reset();
        for (int e = 0; e < EntriesPerFolder; ++e) {
            // The first entry of each folder but the last stands for the next folder: in folder 1
            // it gets IDPATHSELF 2, while folder 2000 has no successor and holds none.
            const bool isFolder = e == 0 && f < Folders;
            // Folder 1 holds 99 audio entries, e from 1 to 99, named with two digits: e = 7 gives
            // Track07.cda.
            const bool audio = f == 1 && e > 0 && e < 100;
            entry.bind(1, ++id).bind(2, f);
            entry.bind(3, audio ? QStringLiteral("Track%1.cda").arg(e, 2, 10, QChar(u'0'))
                                : QStringLiteral("file %1.jpg").arg(e));
            // Sizes repeat every 100,000 entries: ID 1 gives 13, ID 99,999 gives 1,299,987 and ID
            // 100,000 gives 0.
            entry.bind(4, double(id % 100000) * 13.0);
            if (isFolder)
                entry.bind(5, f + 1);
            else
                entry.bindNull(5);
            entry.bind(6, audio).exec();
            entry.reset();
        }
    }
}

void makeCatalog(const QString& path, bool current)
{
    Database db = Database::create(path);
    Workspace ws(db);
    // One transaction spans the tables and all the rows, so the million inserts are not committed
    // one by one.
    Transaction t(ws);
    if (current)
        CatalogSchema::createAll(db);
    else
        createOldFormat(db);
    fill(db, current);
    t.commit();
}

// Opens a fresh copy of the old catalog as the program's catalog.
bool openCopy(benchmark::State& state)
{
    // The copy of the previous iteration may still be open as the program's catalog, so it is
    // closed before its file is removed. The removal is needed because QFile::copy does not
    // overwrite an existing file and would return false.
    Program::Closing();
    QFile::remove(workPath);
    if (!QFile::copy(oldPath, workPath)) {
        state.SkipWithError("cannot copy the catalog");
        return false;
    }
    CatalogPath = workPath;
    // The catalog is opened directly and not through LoginCnn, so the state that marks it as open
    // is set by hand.
    CatalogDatabase = Database::open(workPath, OpenMode::ReadWrite);
    DatabaseOpen = WorkspaceOpen = true;
    return true;
}

// One asking step per iteration, on a fresh copy, after the earlier steps have run on it. The
// question takes its default answer, Yes.
void runStep(benchmark::State& state, std::initializer_list<CatalogMaintenance::AskingStep> before,
             CatalogMaintenance::AskingStep step)
{
    for (auto _ : state) {
        // Copying, opening and the earlier steps stay outside the measured time. When the copy
        // fails, openCopy has already reported it, and the loop is left at once.
        state.PauseTiming();
        if (!openCopy(state))
            break;
        for (const CatalogMaintenance::AskingStep s : before)
            s();
        // The answer is given in advance, after the earlier steps and just before the measured
        // one.
        CatalogMaintenance::UpgradeConfirmed = true;
        state.ResumeTiming();
        if (!step())
            state.SkipWithError("the step failed");
        state.PauseTiming();
        // Both flags are shared program state, so they are cleared for the next iteration and for
        // later benchmarks, outside the measured time.
        CatalogMaintenance::UpgradeConfirmed = CatalogMaintenance::UpgradeDone = false;
        state.ResumeTiming();
    }
}

void BM_AddTableFieldTrack(benchmark::State& state)
{
    runStep(state, {}, CatalogMaintenance::AddTableFieldTrack);
}
// The fixed count keeps the library from searching for one by repeated runs, each of which would
// copy the catalog again. Real time also counts waiting for the disk, which processor time would
// miss.
BENCHMARK(BM_AddTableFieldTrack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_AddTableField2(benchmark::State& state)
{
    runStep(state, {CatalogMaintenance::AddTableFieldTrack}, CatalogMaintenance::AddTableField2);
}
BENCHMARK(BM_AddTableField2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_AddTableField3(benchmark::State& state)
{
    // The earlier steps run in the order of the chain, unmeasured, so that only the third one is
    // timed.
    runStep(state, {CatalogMaintenance::AddTableFieldTrack, CatalogMaintenance::AddTableField2},
            CatalogMaintenance::AddTableField3);
}
BENCHMARK(BM_AddTableField3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Times the chain as one call on a fresh copy. Unlike runStep, it sets no confirmation beforehand.
void BM_AddTableCombo(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!openCopy(state))
            break;
        state.ResumeTiming();
        if (!CatalogMaintenance::AddTableCombo())
            state.SkipWithError("the upgrade failed");
    }
}
BENCHMARK(BM_AddTableCombo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A whole connection of the current catalog (its silent chain: the probes and the two counts of
// the repairs), and the silent chain alone on the open catalog.
void BM_ConnectCurrentCatalog(benchmark::State& state)
{
    CatalogPath = currentPath;
    for (auto _ : state) {
        // Closing belongs to the measured time: each iteration closes the connection that the one
        // before it opened, and the first closes whatever an earlier benchmark left open.
        Program::Closing();
        if (!CatalogConnection::LoginCnn(false))
            state.SkipWithError("the catalog did not open");
    }
    Program::Closing();
}
BENCHMARK(BM_ConnectCurrentCatalog)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SilentChainOnCurrentCatalog(benchmark::State& state)
{
    CatalogPath = currentPath;
    // The connection is made once, before the loop, so only the steps and the building of their
    // two lists are timed.
    CatalogConnection::LoginCnn(false);
    for (auto _ : state) {
        for (const auto& steps :
             {CatalogMaintenance::SilentStepsBeforeArchives(), CatalogMaintenance::SilentStepsAfterArchives()}) {
            for (const CatalogMaintenance::SilentStep step : steps)
                step();
        }
    }
    Program::Closing();
}
BENCHMARK(BM_SilentChainOnCurrentCatalog)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The paths come first, since makeCatalog and the benchmarks depend on them. Both catalogs are
    // built once, before any timing; the work file is only named here, and openCopy creates it.
    oldPath = dir.filePath(QStringLiteral("old.tnwc"));
    currentPath = dir.filePath(QStringLiteral("current.tnwc"));
    workPath = dir.filePath(QStringLiteral("work.tnwc"));
    makeCatalog(oldPath, false);
    makeCatalog(currentPath, true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The upgrade benchmarks leave their last copy open. It is closed here, before dir goes out of
    // scope and removes the folder with its files.
    Program::Closing();
    return 0;
}
