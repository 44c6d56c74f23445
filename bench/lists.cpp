// Filling and sorting the big lists: the main window's disk list from a catalog of 100,000
// disks, and a file list from a folder of 100,000 entries, each sorted by columns of every
// rule (name, size, count, date, text).

#include "lists/Lists.h"
#include "BenchLists.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/CatalogSchema.h"
#include "lists/DiskListModel.h"
#include "lists/FileListModel.h"
#include "lists/FileListWindow.h"
#include "platform/Database.h"
#include "platform/Workspace.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/ViewState.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Disks = 100000;
constexpr int Entries = 100000;
const QLocale us(QLocale::English, QLocale::UnitedStates);

const char* const Words[] = {"Holiday", "backup", "Photos", "Music",     "Zeta",  "archive",
                             "Éclair",  "2009",   "setup",  "Documents", "video", "mix"};
const char* const Extensions[] = {".txt", ".jpg", ".JPG", ".mkv", ".pdf", ".flac", "", ".tar.gz", ".doc", ".zip"};

QString name(int i)
{
    return QString::fromUtf8(Words[i % 12]) + u' ' + QString::fromUtf8(Words[(i / 12) % 12]) + u' ' +
           QString::number(i % 977);
}

void makeCatalog(const QString& path)
{
    CatalogDatabase = Database::create(path);
    Transaction t(CatalogWorkspace);
    CatalogSchema::createAll(CatalogDatabase);
    bench::addTreeRoots(CatalogDatabase);
    Statement disk = CatalogDatabase.prepare(
        QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX, IDB, DriveType, IsFolder, Drive_Folder, "
                       "DriveRoot, TotalSize, ContainsOfFiles, ContainsOfFolders, Comment, DiskNumber, DateScan, "
                       "Label, FileSystem, SN, ComputerName, Capacity, FreeSpace) "
                       "VALUES (?, ?, 1, 1, -1, ?, 0, '/media/cd/', '/media/cd/', ?, ?, ?, ?, ?, ?, ?, 'iso9660', "
                       "'1A2B-3C4D', 'host', ?, ?)"));
    const QDateTime start(QDate(2005, 1, 1), QTime(0, 0));
    for (int d = 1; d <= Disks; ++d) {
        disk.bind(1, d).bind(2, name(d)).bind(3, d % 3 ? QStringLiteral("CDROM") : QStringLiteral("FIXED"));
        disk.bind(4, double(d) * 7919.0 * 1024).bind(5, d % 5000).bind(6, d % 300);
        disk.bind(7, QString(name(d * 3) + QStringLiteral("\r\nsecond line")));
        disk.bind(8, d % 4 ? d : 0).bind(9, start.addSecs(qint64(d) * 3571));
        disk.bind(10, QString::fromUtf8(Words[d % 12]).toUpper());
        if (d % 7)
            disk.bind(11, 700.0 * 1024 * 1024).bind(12, double(d % 1000) * 1024 * 1024);
        else
            disk.bindNull(11).bindNull(12);
        disk.exec();
        disk.reset();
    }
    CatalogDatabase.execute(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (1, 1, '/media/cd/')"));
    Statement entry = CatalogDatabase.prepare(
        QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, LastWriteTime, IDPATHSELF, "
                       "IsFolder, Comment, TrackN) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?)"));
    for (int e = 1; e <= Entries; ++e) {
        const bool folder = e % 20 == 0;
        entry.bind(1, e).bind(2, QString(name(e) + QString::fromLatin1(Extensions[e % 10])));
        entry.bind(3, double(e % 100000) * 1031).bind(4, start.addSecs(qint64(e) * 613));
        if (folder)
            entry.bind(5, e + 1);
        else
            entry.bindNull(5);
        entry.bind(6, folder);
        if (e % 3)
            entry.bindNull(7);
        else
            entry.bind(7, name(e * 7));
        if (e % 50 == 0)
            entry.bind(8, e % 30);
        else
            entry.bindNull(8);
        entry.exec();
        entry.reset();
    }
    t.commit();
}

using Window = bench::DiskListWindow;

// A file list with no folder tree.
class Pane : public Lists::FileListWindow {
public:
    Lists::FileListModel list;
    Lists::FileListModel& fileList() override { return list; }
    void setStatusText(int, const QString&) override { }
    QObject* windowObject() override { return nullptr; }
    bool isMainWindow() const override { return false; }
    QString folderRootKey() const override { return {}; }
    QString selectedFolderKey() const override { return {}; }
    QString selectedFolderKind() const override { return {}; }
    void expandFolder(const QString&) override { }
    void selectFolder(const QString&) override { }
    void SelectNode(const QString&) override { }
};

Window* window = nullptr;

void BM_FillDriveList(benchmark::State& state)
{
    for (auto _ : state) {
        Lists::FillDriveList(QStringLiteral("ALL"), QStringLiteral("ID0"));
        benchmark::DoNotOptimize(window->disks.rowCount());
    }
    state.counters["rows"] = window->disks.rowCount();
}
BENCHMARK(BM_FillDriveList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortDiskList(benchmark::State& state)
{
    Lists::FillDriveList(QStringLiteral("ALL"), QStringLiteral("ID0"));
    const int column = int(state.range(0));
    for (auto _ : state) {
        window->disks.setSortState(-1, 0);
        window->disks.sortBy(column);
    }
}
BENCHMARK(BM_SortDiskList)
    ->ArgName("column")
    ->Arg(int(Lists::DiskColumn::Disk))
    ->Arg(int(Lists::DiskColumn::TotalSize))
    ->Arg(int(Lists::DiskColumn::Files))
    ->Arg(int(Lists::DiskColumn::DateScan))
    ->Arg(int(Lists::DiskColumn::Comment))
    ->Arg(int(Lists::DiskColumn::DriveType))
    ->Arg(int(Lists::DiskColumn::Capacity))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FillList(benchmark::State& state)
{
    Pane pane;
    pane.list.setLocale(us);
    for (auto _ : state) {
        Lists::FillList(1, pane);
        benchmark::DoNotOptimize(pane.list.rowCount());
    }
    state.counters["rows"] = pane.list.rowCount();
}
BENCHMARK(BM_FillList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortFileList(benchmark::State& state)
{
    Pane pane;
    pane.list.setLocale(us);
    Lists::FillList(1, pane);
    const int column = int(state.range(0));
    for (auto _ : state) {
        pane.list.setSortState(-1, 0);
        pane.list.sortBy(column);
    }
}
BENCHMARK(BM_SortFileList)
    ->ArgName("column")
    ->Arg(int(Lists::FileColumn::Name))
    ->Arg(int(Lists::FileColumn::Size))
    ->Arg(int(Lists::FileColumn::Type))
    ->Arg(int(Lists::FileColumn::Date))
    ->Arg(int(Lists::FileColumn::Comment))
    ->Arg(int(Lists::FileColumn::Track))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    makeCatalog(dir.filePath(QStringLiteral("lists.tnwc")));
    DatabaseOpen = WorkspaceOpen = true;
    ArchivesSupported = true;
    ViewState::CurrentTreeMode = QStringLiteral("Categories");
    Window w;
    w.disks.setLocale(us);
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
