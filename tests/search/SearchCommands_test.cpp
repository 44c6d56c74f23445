// The result list's commands: opening found items on disk and in the disk browser, their
// properties, the double click, and the openers of the search window.

#include "search/SearchCommands.h"

#include "SearchTestSupport.h"
#include "base/InterfaceTexts.h"
#include "search/SearchWindows.h"
#include "support/FakeOpener.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QUrl>

// Runs the result list's commands against a real temporary folder and a fixture catalog, and
// checks what they ask of the file opener, the prompts, the properties windows and the disk
// browser. SetUp creates the files and the catalog rows that describe them, then installs
// recorders for the windows. A test selects rows by key, such as ID170 for an entry or CD4 for a
// disk, calls a command and reads what was recorded. The first selection runs the search that
// fills the list, and later selections in the same test reuse its rows.
class SearchCommands : public SearchCatalog {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the rows added below are written into its catalog.
        SearchCatalog::SetUp();
        ASSERT_TRUE(media.isValid());
        // Folder paths are stored with a closing slash, so the root gets one here and the Docs
        // path below ends in one too.
        const QString root = media.path() + u'/';
        QDir().mkpath(media.filePath(QStringLiteral("Docs")));
        // Opening for writing is enough to create an empty file; the temporary QFile closes it at
        // the end of the statement.
        QFile(media.filePath(QStringLiteral("clip0001.mkv"))).open(QIODevice::WriteOnly);
        QFile(media.filePath(QStringLiteral("Docs/notes.txt"))).open(QIODevice::WriteOnly);
        // A disk scanned from the test's folder, on whatever volume holds it.
        addDisk(4, QStringLiteral("Real"), QStringLiteral("FIXED"), true, root, 1, 1, -1, false);
        exec(QStringLiteral("UPDATE CDs SET DriveRoot = NULL WHERE IDCD = 4"));
        addFolder(8, 4, root);
        addFolder(9, 4, root + QStringLiteral("Docs/"));
        addEntry(170, 8, QStringLiteral("Holiday film"), 1);
        // Entry 170 is listed as "Holiday film" while its file is clip0001.mkv, so a command that
        // used the listed name would miss the file.
        exec(QStringLiteral("UPDATE Elements SET IsRenamed = -1, RealName = 'clip0001.mkv' WHERE ID = 170"));
        addEntry(171, 8, QStringLiteral("Docs"), 0, 9);
        addEntry(172, 9, QStringLiteral("notes.txt"), 1);
        PropertiesWindows::install(&properties);
        SearchWindows::install(&windows);
    }
    void TearDown() override
    {
        // The recorders are members of this fixture, so they are taken out again before they are
        // destroyed.
        SearchWindows::uninstall(&windows);
        PropertiesWindows::uninstall(&properties);
        SearchCatalog::TearDown();
    }

    // Runs a search of everything and selects the rows of these keys; the first is current.
    void select(const QStringList& keys)
    {
        // Only an empty list triggers the search. Disks and archives are switched on so that CD
        // keys and entries inside archives can be selected as well.
        if (results.rowCount() == 0) {
            CatalogSearch::SearchCriteria c = allTypes();
            c.disks = true;
            c.archives = true;
            run(c);
        }
        results.clearCurrent();
        for (const QString& key : keys) {
            const int r = results.rowOf(key);
            // A failed assertion leaves only this helper; the calling test runs on with whatever
            // is selected by then.
            ASSERT_GE(r, 0) << key.toStdString();
            if (key == keys.front())
                results.selectionModel()->setCurrentIndex(results.index(r, 0),
                                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
            else
                results.selectionModel()->select(results.index(r, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    static QString opened(const FakeOpener& opener)
    {
        const QList<QStringList> calls = opener.calls();
        return calls.size() == 1 && calls[0].size() == 1 ? QUrl(calls[0][0]).toLocalFile() : QStringLiteral("<none>");
    }

    QTemporaryDir media;
    RecordingProperties properties;
    RecordingSearchWindows windows;
    ScriptedPrompts prompts;
};

TEST_F(SearchCommands, ExecuteOpensAFoundFileUnderItsNameOnDisk)
{
    FakeOpener opener;
    select({QStringLiteral("ID170")});
    CatalogSearch::openFoundEntry(nullptr, results);
    EXPECT_EQ(opened(opener), media.filePath(QStringLiteral("clip0001.mkv")));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(SearchCommands, ExecuteOpensFilesOnlyAndNothingInsideArchives)
{
    FakeOpener opener;
    // A folder, a whole disk and an entry inside an archive: none is handed to the opener, and the
    // user gets no message either.
    for (const char* key : {"ID171", "CD4", "ID140"}) {
        select({QLatin1String(key)});
        CatalogSearch::openFoundEntry(nullptr, results);
    }
    select({QStringLiteral("ID140")});
    CatalogSearch::showFoundInFileManager(nullptr, results);
    EXPECT_TRUE(opener.staysUnused());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(SearchCommands, AFileOnADriveThatIsGoneIsToldSo)
{
    FakeOpener opener;
    select({QStringLiteral("ID120")});
    CatalogSearch::openFoundEntry(nullptr, results);
    // The test pins that one message appears, not its wording.
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(opener.staysUnused());
}

TEST_F(SearchCommands, OpenInExplorerShowsTheFolderThatHoldsTheItem)
{
    {
        // Each request gets its own opener in its own block, because opened() accepts exactly one
        // recorded call.
        FakeOpener opener;
        select({QStringLiteral("ID172")});
        CatalogSearch::showFoundInFileManager(nullptr, results);
        EXPECT_EQ(opened(opener), media.filePath(QStringLiteral("Docs")));
    }
    {
        FakeOpener opener;
        select({QStringLiteral("CD4")});
        CatalogSearch::showFoundInFileManager(nullptr, results);
        // A disk's own folder is the item here, so the folder holding it is the parent of the
        // temporary folder. Comparing as QDir ignores differences such as a closing slash.
        EXPECT_EQ(QDir(opened(opener)), QDir(QFileInfo(media.path()).absolutePath()));
    }
}

TEST_F(SearchCommands, OpenInCatalogAndTheDoubleClickAskForTheDiskBrowser)
{
    select({QStringLiteral("CD1")});
    CatalogSearch::mnuSearchOpenInCatalog(nullptr, results);
    select({QStringLiteral("ID101")});
    CatalogSearch::mnuSearchOpenInCatalog(nullptr, results);
    CatalogSearch::openResult(nullptr, results);
    select({QStringLiteral("CD2")});
    CatalogSearch::openResult(nullptr, results);
    ASSERT_EQ(windows.browsers.size(), 4);
    // Flattens a request to disk, whole-disk flag, element and browse flag. "1 0 101 1" is element
    // 101 on disk 1, opened to be browsed into.
    const auto describe = [](const DiskBrowserRequest& r) {
        return QStringLiteral("%1 %2 %3 %4").arg(r.pIDCD).arg(r.pIsDisk).arg(r.pIDElement).arg(r.pBrowseFolder);
    };
    EXPECT_EQ(describe(windows.browsers[0]), "1 1 0 0");
    EXPECT_EQ(describe(windows.browsers[1]), "1 0 101 0");
    // The double click on a folder differs from the menu command only in the last flag: it goes
    // into the folder, where the command merely points at it.
    EXPECT_EQ(describe(windows.browsers[2]), "1 0 101 1");
    EXPECT_EQ(describe(windows.browsers[3]), "2 1 0 0");
}

TEST_F(SearchCommands, TheDoubleClickOnAFileFollowsThePreference)
{
    // The value 2 shows the properties, 1 shows the holding folder and 0 opens the file.
    // Properties work for ID140 although it lies in an archive, while opening it does nothing.
    FileDoubleClickPref = 2;
    select({QStringLiteral("ID140")});
    CatalogSearch::openResult(nullptr, results);
    EXPECT_EQ(properties.calls, QStringList{QStringLiteral("entries 140")});
    {
        FileDoubleClickPref = 1;
        FakeOpener opener;
        select({QStringLiteral("ID172")});
        CatalogSearch::openResult(nullptr, results);
        EXPECT_EQ(opened(opener), media.filePath(QStringLiteral("Docs")));
    }
    {
        FileDoubleClickPref = 0;
        FakeOpener opener;
        select({QStringLiteral("ID140")});
        CatalogSearch::openResult(nullptr, results);
        EXPECT_TRUE(opener.staysUnused());
    }
}

TEST_F(SearchCommands, PropertiesShowOneDiskEntriesOrASummary)
{
    struct Case {
        QStringList keys;
        const char* shown;
    };
    // After "summary" the first number counts disks, the third counts files and the last is the
    // total size in bytes.
    const std::vector<Case> cases = {
        {{QStringLiteral("CD1")}, "disk 1"},
        {{QStringLiteral("ID101")}, "entries 101"},
        // In list order: folders before files.
        {{QStringLiteral("ID100"), QStringLiteral("ID101"), QStringLiteral("ID110")}, "entries 101,100,110"},
        {{QStringLiteral("CD1"), QStringLiteral("CD2")}, "summary 2 0 0 4096"},
        // A track counts as a file and adds nothing to the size.
        {{QStringLiteral("CD2"), QStringLiteral("ID100"), QStringLiteral("ID111")}, "summary 1 0 2 1536"},
    };
    for (const Case& c : cases) {
        properties.calls.clear();
        select(c.keys);
        // The first call only leaves a request and the second one carries it out. Comparing with a
        // list of one string also proves that the repeated call added nothing.
        CatalogSearch::showFoundProperties();
        CatalogSearch::DiskPropertiesSearch(nullptr, results);
        // A second call without a new request shows nothing.
        CatalogSearch::DiskPropertiesSearch(nullptr, results);
        EXPECT_EQ(properties.calls, QStringList{QLatin1String(c.shown)}) << c.shown;
    }
    // A request with no row selected shows nothing.
    properties.calls.clear();
    results.clearCurrent();
    CatalogSearch::showFoundProperties();
    CatalogSearch::DiskPropertiesSearch(nullptr, results);
    EXPECT_TRUE(properties.calls.isEmpty());
    // The request is used up even though nothing could be shown, so it cannot fire on a later
    // selection.
    EXPECT_EQ(Lists::PropertiesRequest, 0);
}

TEST_F(SearchCommands, TheMenuModeFollowsTheSelection)
{
    select({QStringLiteral("ID100")});
    // With the second argument false the mode is 0 despite the selected file. With true it is 3
    // for a file, 2 for a folder or disk, and 1 for several rows.
    EXPECT_EQ(CatalogSearch::PopupMode(results, false), 0);
    EXPECT_EQ(CatalogSearch::PopupMode(results, true), 3);
    select({QStringLiteral("ID101")});
    EXPECT_EQ(CatalogSearch::PopupMode(results, true), 2);
    select({QStringLiteral("CD1")});
    EXPECT_EQ(CatalogSearch::PopupMode(results, true), 2);
    select({QStringLiteral("ID100"), QStringLiteral("ID110"), QStringLiteral("CD1")});
    EXPECT_EQ(CatalogSearch::PopupMode(results, true), 1);
}

TEST_F(SearchCommands, TheOpenersPresetTheScope)
{
    CatalogSearch::Search(nullptr);
    // Only the disk's number is passed; the path expected below, /data/Photos/2010/, is looked up
    // from disk 2.
    CatalogSearch::DiskSearch(nullptr, 2);
    CatalogSearch::FolderSearch(nullptr, 1, QStringLiteral("/media/cd/Music/"));
    CatalogSearch::CategorySearch(nullptr, 1, QStringLiteral("ID3"));
    // The key ID0 presets nothing, so its line below equals that of the plain Search, whereas ID3
    // gives "3 - 1 1".
    CatalogSearch::CategorySearch(nullptr, 0, QStringLiteral("ID0"));
    QStringList out;
    for (const CatalogSearch::SearchPreset& p : windows.searches)
        out << QStringLiteral("%1 %2 %3 %4").arg(p.pIDCD).arg(p.pPath).arg(p.pCatMode).arg(p.pInCat);
    EXPECT_EQ(out, (QStringList{QStringLiteral("0  0 0"), QStringLiteral("2 /data/Photos/2010/ 0 0"),
                                QStringLiteral("1 /media/cd/Music/ 0 0"), QStringLiteral("3 - 1 1"),
                                QStringLiteral("0  0 0")}));
}
