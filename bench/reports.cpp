// Writing reports of a catalog of 1,000,000 entries (100 disks of 10,000 folders and files
// each) with the wizard's default columns: the HTML and the CSV report of the disks with
// their files, and the CSV of the disk list. Each run counts, queries, streams into a new
// file and puts it in place, as the wizard's Create does.

#include "base/SettingsStore.h"
#include "catalog/CatalogSchema.h"
#include "core/Common.h"
#include "core/EnglishTexts.h"
#include "core/FileDialogs.h"
#include "platform/Database.h"
#include "platform/JetValues.h"
#include "platform/Workspace.h"
#include "reports/ReportOptions.h"
#include "reports/ReportWriters.h"
#include "state/CatalogState.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Each disk gets one entry per folder and fills the rest with files: 100 folders and 9,900 files
// make 10,000. FoldersPerDisk must stay below 1000, because makeCatalog numbers the paths of a
// disk in a block of 1000.
constexpr int Disks = 100;
constexpr int EntriesPerDisk = 10000;
constexpr int FoldersPerDisk = 100;

// Points at the temporary folder that main owns, so it is valid only while main runs. It is set
// before the benchmarks start, since runReport builds its target path from it.
QTemporaryDir* folder = nullptr;

// Answers each file request with the preset target, whatever was asked, so a run never waits for a
// user.
class Dialogs : public FileDialogs::Presenter {
public:
    QString target;
    std::optional<QString> choose(const FileDialogs::Request&) override { return target; }
};

// Drops the progress calls but still runs the event loop when asked, so that cost stays in the
// measured time.
class Host : public Reports::ReportHost {
public:
    void showProgress(qint64) override { }
    void setProgress(qint64) override { }
    void hideProgress() override { }
    void processEvents() override { QCoreApplication::processEvents(); }
};

// Fills a new catalog inside one transaction and leaves CatalogDatabase open, because the reports
// read from it; main closes it.
void makeCatalog(const QString& file)
{
    CatalogDatabase = Database::create(file);
    Transaction t(CatalogWorkspace);
    CatalogSchema::createAll(CatalogDatabase);
    // A Pedigree is the parent's with the row's own ID appended: 'ID0E' for the root, then
    // 'ID0EID1E' for row 1 below it.
    CatalogDatabase.execute(QStringLiteral("INSERT INTO Categories (ID, Name, IDPARENT, Pedigree, Catpath) VALUES "
                                           "(0, 'All', -1, 'ID0E', NULL), (1, 'Music', 0, 'ID0EID1E', 'Music')"));
    CatalogDatabase.execute(QStringLiteral("INSERT INTO Boxes (ID, Name, IDPARENT, Pedigree, Catpath) VALUES "
                                           "(0, 'All', -1, 'ID0E', NULL), (1, 'Shelf', 0, 'ID0EID1E', 'Shelf')"));
    CatalogDatabase.execute(QStringLiteral("INSERT INTO Borrows (ID, Name, IDPARENT, Pedigree, Catpath) VALUES "
                                           "(0, 'All', -1, 'ID0E', NULL)"));
    Statement disk = CatalogDatabase.prepare(
        QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX, IDB, DriveType, IsFolder, Drive_Folder, "
                       "DriveRoot, TotalSize, ContainsOfFiles, ContainsOfFolders, DiskNumber, DateScan, Label, "
                       "FileSystem, ComputerName, Capacity, FreeSpace) VALUES (?, ?, 1, 1, -1, 'CDROM', 0, "
                       "'/media/cd/', '/media/cd/', ?, ?, ?, ?, ?, 'LABEL', 'iso9660', 'host', ?, ?)"));
    Statement path = CatalogDatabase.prepare(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (?, ?, ?)"));
    // Folders and files share this statement, so each row binds all twelve parameters, with nulls
    // where it has no value. Otherwise a file could keep the IDPATHSELF of the folder bound before
    // it.
    Statement entry = CatalogDatabase.prepare(QStringLiteral(
        "INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, IDPATHSELF, IsFolder, Ext, ContainsOfFiles, "
        "ContainsOfFolders, CreationTime, LastAccessTime, LastWriteTime, IsAudio, IsRenamed, Comment) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 0, 0, ?)"));
    const double stamp = Jet::fromDateTime(QDateTime(QDate(2009, 6, 15), QTime(15, 45)));
    const char* const extensions[] = {"txt", "jpg", "mp3", "pdf", "doc", "flac", "zip", "png"};
    qint64 id = 0;
    for (int d = 1; d <= Disks; ++d) {
        // The angle brackets and ampersand are special characters in HTML, so the names exercise
        // the escaping as well as the plain copying of text.
        disk.bind(1, d).bind(2, QStringLiteral("Disk <%1> & more").arg(d)).bind(3, double(d) * 1048576.0 * 600);
        disk.bind(4, EntriesPerDisk).bind(5, FoldersPerDisk).bind(6, d).bind(7, stamp);
        disk.bind(8, 700.0 * 1048576).bind(9, 1048576.0 * d);
        disk.exec();
        disk.reset();
        // Path IDs are unique across disks: disk 2 has 2000 for its root and 2001 to 2100 for its
        // folders, well short of the 3000 where disk 3 starts.
        const int root = d * 1000;
        path.bind(1, root).bind(2, d).bind(3, QStringLiteral("/media/cd/"));
        path.exec();
        path.reset();
        for (int f = 1; f <= FoldersPerDisk; ++f) {
            path.bind(1, root + f).bind(2, d).bind(3, QStringLiteral("/media/cd/Folder %1/").arg(f));
            path.exec();
            path.reset();
            // The count runs on over folders, files and disks, so the IDs of disk 2 start at
            // 10001.
            ++id;
            entry.bind(1, id).bind(2, root).bind(3, QStringLiteral("Folder %1").arg(f)).bind(4, 1048576.0);
            // IDPATHSELF is the path that the folder itself stands for, while IDPATH above is the
            // one it lies in. The files below use the same root + f as their IDPATH.
            entry.bind(5, root + f).bind(6, true).bind(7, QString()).bind(8, EntriesPerDisk / FoldersPerDisk);
            entry.bind(9, stamp).bind(10, stamp).bind(11, stamp).bindNull(12);
            entry.exec();
            entry.reset();
        }
        // Starts at FoldersPerDisk because the folders already took that many entries. The
        // remainder spreads the files evenly: e = 205 goes to path root + 6, and each folder
        // receives 99 files.
        for (int e = FoldersPerDisk; e < EntriesPerDisk; ++e) {
            ++id;
            const QString ext = QLatin1String(extensions[e % 8]);
            entry.bind(1, id).bind(2, root + 1 + e % FoldersPerDisk);
            entry.bind(3, QStringLiteral("File \"%1\".%2").arg(e).arg(ext)).bind(4, double(e) * 1031);
            entry.bindNull(5).bind(6, false).bind(7, ext).bind(8, 0).bind(9, stamp).bind(10, stamp).bind(11, stamp);
            // One file in ten has a comment. Its comma and quotes need quoting in a CSV separated
            // by commas, and its markup needs escaping in HTML.
            if (e % 10 == 0)
                entry.bind(12, QStringLiteral("A comment, with <markup> & \"quotes\""));
            else
                entry.bindNull(12);
            entry.exec();
            entry.reset();
        }
    }
    t.commit();
}

// Selects all the disks by the keys of IDs 1 to Disks, the same range that makeCatalog writes. The
// locale is fixed, so the machine's own regional settings do not decide it.
Reports::ReportPlan plan(bool html, bool withFiles)
{
    Reports::ReportPlan s;
    s.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    s.diskColumns = Reports::FillColumnList(Reports::ColumnKind::Disk, Reports::DefaultDiskColumns());
    s.fileColumns = Reports::FillColumnList(Reports::ColumnKind::File, Reports::DefaultFileColumns());
    s.html = html;
    s.open = false;
    s.separator = QStringLiteral(",");
    s.folders = s.files = withFiles;
    for (int d = 1; d <= Disks; ++d)
        s.rows.push_back({Common::DiskKey(d), false, QString()});
    return s;
}

// The plan is built once, outside the timed loop. Each iteration writes to the same target, so the
// size reported afterwards is that of the last report.
void runReport(benchmark::State& state, bool html, bool withFiles)
{
    Dialogs dialogs;
    dialogs.target = folder->filePath(html ? QStringLiteral("report.html") : QStringLiteral("report.csv"));
    FileDialogs::setPresenter(&dialogs);
    Host host;
    const Reports::ReportPlan s = plan(html, withFiles);
    for (auto _ : state) {
        if (Reports::CreateReport(s, host) != Reports::RunResult::Written)
            state.SkipWithError("the report was not written");
    }
    state.counters["file MB"] = double(QFileInfo(dialogs.target).size()) / 1048576.0;
    // The presenter is a local object, so it is unregistered before it goes out of scope.
    FileDialogs::setPresenter(nullptr);
}

void BM_HtmlWithFiles(benchmark::State& state)
{
    runReport(state, true, true);
}
BENCHMARK(BM_HtmlWithFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_CsvWithFiles(benchmark::State& state)
{
    runReport(state, false, true);
}
BENCHMARK(BM_CsvWithFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_CsvDiskList(benchmark::State& state)
{
    runReport(state, false, false);
}
// Has no fixed iteration count, unlike the two reports with files, so the library chooses one from
// the measured time.
BENCHMARK(BM_CsvDiskList)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    // Keeps the settings in the temporary folder, apart from those of an installed program.
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
    EnglishTexts::lngEng();
    EnglishTexts::lngEng2();
    makeCatalog(dir.filePath(QStringLiteral("reports.tnwc")));
    // makeCatalog opens the database directly and does not touch these flags, so they are set by
    // hand.
    DatabaseOpen = WorkspaceOpen = true;
    ArchivesSupported = true;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // CatalogDatabase is global and outlives dir, so it is closed here, before the temporary
    // folder is deleted on return.
    CatalogDatabase.close();
    return 0;
}
