// Browsing one disk of 1,000,000 entries: building its folder tree (the root, the root folder
// listed and its 1,000 folders read), opening one folder's node (one query, whatever the size
// of the disk) and listing a folder of 999 files.

#include "browse/DiskContents.h"
#include "catalog/CatalogSchema.h"
#include "lists/FileListModel.h"
#include "platform/Database.h"
#include "platform/Workspace.h"
#include "state/CatalogState.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Folders = 1000;
constexpr int FilesPerFolder = 999;

// Disk 1: root folder 1 holds the folders 2 .. 1001, each holding 999 files; 1,000,000 entries.
void makeCatalog(const QString& path)
{
    CatalogDatabase = Database::create(path);
    Transaction t(CatalogWorkspace);
    CatalogSchema::createAll(CatalogDatabase);
    CatalogDatabase.execute(
        QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX, IDB, DriveType, IsFolder, IsAudio, "
                       "Drive_Folder, DriveRoot, TotalSize, ContainsOfFiles, ContainsOfFolders, ScannedArchives) "
                       "VALUES (1, 'Big', 1, 1, -1, 'FIXED', 0, 0, '/media/big/', '/media/big/', 0, ?, ?, 0)"),
        {Folders * FilesPerFolder, Folders});
    Statement folder = CatalogDatabase.prepare(
        QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path, IsArchive) VALUES (?, 1, ?, 0)"));
    folder.bind(1, 1).bind(2, QStringLiteral("/media/big/"));
    folder.exec();
    folder.reset();
    Statement entry = CatalogDatabase.prepare(
        QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, IDPATHSELF, IsFolder, "
                       "ContainsOfFolders, ScannedArchives) VALUES (?, ?, ?, ?, ?, ?, 0, 0)"));
    int id = 1;
    for (int f = 0; f < Folders; ++f) {
        const int self = f + 2;
        const QString name = QStringLiteral("folder %1").arg(f, 4, 10, QLatin1Char('0'));
        folder.bind(1, self).bind(2, QStringLiteral("/media/big/") + name + u'/');
        folder.exec();
        folder.reset();
        entry.bind(1, id++).bind(2, 1).bind(3, name).bind(4, 0.0).bind(5, self).bind(6, true);
        entry.exec();
        entry.reset();
        for (int e = 0; e < FilesPerFolder; ++e) {
            entry.bind(1, id++).bind(2, self).bind(3, QStringLiteral("file %1.txt").arg(e));
            entry.bind(4, double(e) * 1031).bindNull(5).bind(6, false);
            entry.exec();
            entry.reset();
        }
    }
    t.commit();
}

void BM_FillTree(benchmark::State& state)
{
    Lists::FileListModel list;
    QObject window;
    DiskFolders::DiskContents contents(list, &window, false);
    for (auto _ : state) {
        contents.FillTree(1);
        benchmark::DoNotOptimize(contents.tree().childKeys(contents.tree().rootKey()).size());
    }
    state.counters["folders"] = double(contents.tree().childKeys(contents.tree().rootKey()).size());
}
BENCHMARK(BM_FillTree)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExpandFolder(benchmark::State& state)
{
    Lists::FileListModel list;
    QObject window;
    DiskFolders::DiskContents contents(list, &window, false);
    for (auto _ : state) {
        state.PauseTiming();
        contents.FillTree(1);
        state.ResumeTiming();
        contents.tree().expand(QStringLiteral("ID500"));
    }
}
BENCHMARK(BM_ExpandFolder)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SelectFolder(benchmark::State& state)
{
    Lists::FileListModel list;
    QObject window;
    DiskFolders::DiskContents contents(list, &window, false);
    contents.FillTree(1);
    int n = 0;
    for (auto _ : state) {
        contents.SelectNode(QStringLiteral("ID%1").arg(2 + (n++ % Folders)));
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.counters["rows"] = list.rowCount();
}
BENCHMARK(BM_SelectFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    makeCatalog(dir.filePath(QStringLiteral("browse.tnwc")));
    DatabaseOpen = WorkspaceOpen = true;
    ArchivesSupported = true;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CatalogDatabase.close();
    return 0;
}
