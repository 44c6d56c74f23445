// Stored texts far longer than anything the program writes, as another tool may leave them in a
// catalog: the properties window opened on a disk whose comment is one line of 10 MB, and the
// main window's disk list filled with 10,000 disks whose names are 1 MB each and drawn, from a
// catalog made as the program makes one (with a pointer map) and from one made before catalogs
// had it. Both catalogs are written first: the default size needs 20 GB of free space.
// Offscreen windows; build with the release preset.

#include "BenchLists.h"
#include "catalog/CatalogSchema.h"
#include "lists/DiskListModel.h"
#include "lists/Lists.h"
#include "platform/Database.h"
#include "platform/Workspace.h"
#include "properties/windows/PropertiesDialog.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/ViewState.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

namespace {

constexpr int CommentLength = 10 * 1000 * 1000;
constexpr int NameLength = 1000 * 1000;
constexpr int LongNameDisks = 10000;

// A catalog with the categories, locations and contacts a new one has, one disk whose comment is
// one line of CommentLength characters (ID 1), and disks whose names are NameLength characters.
// Without the pointer map that the program's catalogs have, as older catalogs were made.
void makeCatalog(const QString& path, int namedDisks, bool pointerMap)
{
    CatalogDatabase = Database::create(path);
    if (!pointerMap) {
        CatalogDatabase.execute(QStringLiteral("PRAGMA auto_vacuum = NONE"));
        CatalogDatabase.execute(QStringLiteral("VACUUM"));
    }
    Transaction t(CatalogWorkspace);
    CatalogSchema::createAll(CatalogDatabase);
    bench::addTreeRoots(CatalogDatabase);
    // The field checks would refuse such names, as the program's own writes do.
    CatalogDatabase.execute(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    Statement disk = CatalogDatabase.prepare(
        QStringLiteral("INSERT INTO CDs (IDCD, FolderName, Comment, IDC, IDX, IDB, DriveType, IsFolder, Drive_Folder, "
                       "DriveRoot, TotalSize, ContainsOfFiles, ContainsOfFolders, DiskNumber, DateScan, Label) "
                       "VALUES (?, ?, ?, 1, 1, -1, 'CDROM', 0, '/media/cd/', '/media/cd/', 1e9, 10, 2, ?, 45000.5, "
                       "'LABEL')"));
    disk.bind(1, 1).bind(2, QStringLiteral("Commented")).bind(3, QString(CommentLength, u'c')).bind(4, 1);
    disk.exec();
    disk.reset();
    for (int d = 2; d < 2 + namedDisks; ++d) {
        QString name(NameLength, u'n');
        name.replace(0, 8, QString::number(d).rightJustified(8, u'0'));
        disk.bind(1, d).bind(2, name).bindNull(3).bind(4, d);
        disk.exec();
        disk.reset();
    }
    CatalogDatabase.execute(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
    t.commit();
    CatalogDatabase.close();
}

// The catalogs, by whether they have the pointer map.
QString catalogs[2];

void openCatalog(bool pointerMap)
{
    CatalogDatabase = Database::open(catalogs[pointerMap ? 1 : 0], OpenMode::ReadWrite);
}

using Window = bench::DiskListWindow;
Window* window = nullptr;

// Loads the properties window of the disk with the long comment, shows it and draws it once.
void BM_PropertiesOfALongComment(benchmark::State& state)
{
    openCatalog(true);
    for (auto _ : state) {
        PropertiesDialog dialog;
        dialog.logic().IsRoot = true;
        dialog.logic().ID = QStringLiteral("1");
        dialog.load();
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.grab());
        benchmark::DoNotOptimize(dialog.fdComment->toPlainText().size());
    }
    state.counters["comment"] = CommentLength;
}
BENCHMARK(BM_PropertiesOfALongComment)->Unit(benchmark::kMillisecond)->UseRealTime();

// Fills the disk list with every disk and draws the view's first screen of rows; the argument:
// whether the catalog has the pointer map.
void BM_ListLongNames(benchmark::State& state)
{
    openCatalog(state.range(0) != 0);
    QTreeView view;
    view.setRootIsDecorated(false);
    view.setUniformRowHeights(true);
    view.setModel(&window->disks);
    view.resize(900, 600);
    view.show();
    for (auto _ : state) {
        Lists::FillDriveList(QStringLiteral("ALL"), QStringLiteral("ID0"));
        benchmark::DoNotOptimize(view.grab());
    }
    state.counters["rows"] = window->disks.rowCount();
    state.counters["name"] = NameLength;
}
BENCHMARK(BM_ListLongNames)
    ->ArgName("pointer_map")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The number of disks with long names: 10,000 (10 GB of names) unless given as the first
    // argument, for a quick run.
    int namedDisks = LongNameDisks;
    if (argc > 1 && QByteArray(argv[1]).toInt() > 0) {
        namedDisks = QByteArray(argv[1]).toInt();
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    QTemporaryDir dir;
    catalogs[0] = dir.filePath(QStringLiteral("long_texts_old.tnwc"));
    catalogs[1] = dir.filePath(QStringLiteral("long_texts.tnwc"));
    makeCatalog(catalogs[0], namedDisks, false);
    makeCatalog(catalogs[1], namedDisks, true);
    DatabaseOpen = WorkspaceOpen = true;
    ViewState::CurrentTreeMode = QStringLiteral("Categories");
    Window w;
    window = &w;
    MainFormDisks::install(&w);
    ListPanes::install(&w);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ListPanes::uninstall(&w);
    MainFormDisks::uninstall(&w);
    CatalogDatabase.close();
    return 0;
}
