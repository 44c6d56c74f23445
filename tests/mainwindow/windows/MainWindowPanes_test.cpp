// The main window with its panes on a real catalog: the category tree and the disk contents
// in their docking panes, the tree's and the contents' commands by identifier, the search
// window and the report wizard opened from the main window, and the contents pane after a
// rescan took the place of the disk it showed.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "browse/DiskContents.h"
#include "browse/windows/DiskContentsPane.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "core/Common.h"
#include "core/UserSettings.h"
#include "lists/DiskListModel.h"
#include "lists/FileListModel.h"
#include "lists/Lists.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "reports/ReportWindows.h"
#include "scan/ScanDialogs.h"
#include "scan/ScanSession.h"
#include "scan/Scanner.h"
#include "search/SearchWindows.h"
#include "state/CatalogState.h"
#include "state/PropertiesWindows.h"
#include "state/ViewState.h"
#include "support/QStringPrinting.h"
#include "support/ScriptedPrompts.h"
#include "support/windows/MouseDrags.h"
#include "support/windows/UserActions.h"
#include "trees/TreeWindows.h"
#include "trees/windows/CatTreePane.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What the main window asked of the search window, the report wizard, the node and disk
// properties windows, in order.
class RecordingWindows : public SearchWindows, public ReportWindows, public TreeWindows, public PropertiesWindows {
public:
    QStringList calls;
    void showSearch(const QObject* owner, const CatalogSearch::SearchPreset& p) override
    {
        calls << QStringLiteral("search %1 %2 %3 %4%5")
                     .arg(p.pIDCD)
                     .arg(p.pPath)
                     .arg(p.pCatMode)
                     .arg(p.pInCat ? 1 : 0)
                     .arg(owner && owner->objectName() == QLatin1String("MainWindow") ? QString()
                                                                                      : QStringLiteral(" ?"));
    }
    void showDiskBrowser(const QObject*, const DiskBrowserRequest& r) override
    {
        calls << QStringLiteral("browser %1").arg(r.pIDCD);
    }
    void ReportWindow(bool DiskMode) override { calls << QStringLiteral("report %1").arg(DiskMode ? 1 : 0); }
    QString showNodeProperties(const QObject*, const NodeRequest& r) override
    {
        calls << QStringLiteral("node %1 %2 %3").arg(r.mode).arg(r.ID).arg(r.FromDiskList ? 1 : 0);
        return {};
    }
    void showEntries(const QObject*, const QList<qint32>& ids) override
    {
        calls << QStringLiteral("entries %1").arg(ids.value(0));
    }
    void showDisk(const QObject*, qint32 IDCD) override { calls << QStringLiteral("disk %1").arg(IDCD); }
};

// A scan dialog that stands for the user's scan: it runs what the test gives it.
class ScriptedScan : public ScanDialogs {
public:
    std::function<void()> scan;
    void showScanOptions() override
    {
        if (scan)
            scan();
    }
    void showManualEntry() override { }
};

class MainWindowPanes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ErrorHandling::resetState();
        ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
        UserSettings::IniPreferences();
        SearchWindows::install(&windows);
        ReportWindows::install(&windows);
        TreeWindows::install(&windows);
        PropertiesWindows::install(&windows);
        ScanDialogs::install(&scanDialogs);
    }
    void TearDown() override
    {
        ScanDialogs::uninstall(&scanDialogs);
        PropertiesWindows::uninstall(&windows);
        TreeWindows::uninstall(&windows);
        ReportWindows::uninstall(&windows);
        SearchWindows::uninstall(&windows);
        DiskFolders::SearchRequest = false;
        Lists::PropertiesRequest = 0;
        Scanner::IDCDCounter = 0;
        Scanner::DiskAdded = false;
        Program::Closing();
        CatalogPath.clear();
        IsNotConnected = false;
        ReadOnlyMode = false;
        ViewState::CurrentTreeMode.clear();
        ViewState::CurrentDType.clear();
        ViewState::CurrentNodeKey.clear();
        ErrorHandling::setReportPresenter({});
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }

    static void exec(const QString& sql, const QVariantList& params = {}) { CatalogDatabase.execute(sql, params); }
    static void addDisk(int IDCD, const QString& name, int category, bool audio)
    {
        const int folders = audio ? 0 : 1;
        exec(QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX, IDB, DriveType, IsFolder, IsLend, IsAudio, "
                            "Drive_Folder, DriveRoot, TotalSize, ContainsOfFiles, ContainsOfFolders, ScannedArchives, "
                            "Label, FileSystem, ComputerName) VALUES (?, ?, ?, 1, -1, 'CDROM', 0, 0, ?, '/media/cd/', "
                            "'/media/cd/', 0, 2, ?, 0, 'LBL', 'iso9660', 'host')"),
             {IDCD, name, category, audio ? -1 : 0, folders});
    }
    static void addPath(int IDPATH, int IDCD, const QString& path)
    {
        exec(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path, IsArchive) VALUES (?, ?, ?, 0)"),
             {IDPATH, IDCD, path});
    }
    static void addEntry(int id, int IDPATH, const QString& name, int self)
    {
        exec(QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName, IDPATHSELF, IsFolder, IsRenamed, "
                            "ContainsOfFolders, ScannedArchives, ElementSize) VALUES (?, ?, ?, ?, ?, 0, 0, 0, 1024)"),
             {id, IDPATH, name, self ? QVariant(self) : QVariant(), self ? -1 : 0});
    }
    // Disk 1 "Backup" (music): the root folder with folder "a" and a file; folder "a" holds
    // one file. Disk 2 "Album" (movies): an audio CD of two tracks, without folders. Music has
    // the subcategory Jazz (7), without disks.
    void openCatalog()
    {
        CatalogPath = dir.filePath(QStringLiteral("panes.tnwc"));
        ASSERT_EQ(CatalogMaintenance::CreateDB(CatalogPath, false), 1);
        exec(QStringLiteral("INSERT INTO Categories (ID, Name, IDPARENT, Pedigree, Catpath) "
                            "VALUES (7, 'Jazz', 2, 'ID0EID2EID7E', 'Music/Jazz')"));
        addDisk(1, QStringLiteral("Backup"), 2, false);
        addPath(1, 1, QStringLiteral("/media/cd/"));
        addPath(2, 1, QStringLiteral("/media/cd/a/"));
        addEntry(10, 1, QStringLiteral("a"), 2);
        addEntry(11, 1, QStringLiteral("readme.txt"), 0);
        addEntry(20, 2, QStringLiteral("inside.txt"), 0);
        addDisk(2, QStringLiteral("Album"), 3, true);
        addPath(50, 2, QStringLiteral("/dev/sr0/"));
        addEntry(60, 50, QStringLiteral("Track01.cda"), 0);
        addEntry(61, 50, QStringLiteral("Track02.cda"), 0);
        IsNotConnected = false;
    }
    // The main window on the catalog, as start-up leaves it.
    std::unique_ptr<MainWindow> openWindow()
    {
        openCatalog();
        auto w = std::make_unique<MainWindow>();
        ConnectionState::NotConnected(false);
        w->IniToolBar2();
        w->MenuUpdate();
        windows.calls.clear();
        return w;
    }
    static QStringList fileNames(MainWindow& w)
    {
        QStringList out;
        Lists::FileListModel& list = w.diskContentsPane()->contents().fileList();
        for (int r = 0; r < list.rowCount(); ++r)
            out << list.row(r).name;
        out.sort();
        return out;
    }

    // The centre of what shows of the tree's node key, scrolled into sight first (the panes are
    // low, and a name wider than the pane reaches past its edge).
    static QPoint nodeCentre(MainWindow& w, const QString& key)
    {
        CatTreePane* tree = w.catTreePane();
        const QModelIndex index = w.catTree()->indexOf(key);
        tree->scrollTo(index);
        return (tree->visualRect(index) & tree->viewport()->rect()).center();
    }
    // The centre of the disk list's row key, scrolled into sight first.
    static QPoint rowCentre(MainWindow& w, const QString& key)
    {
        QTreeView* list = w.lists()->diskView();
        const QModelIndex index = w.diskList()->index(w.diskList()->rowOf(key), 0);
        list->scrollTo(index);
        return list->visualRect(index).center();
    }
    // Drags the disk list's row key, or the tree's node key, with the mouse onto the tree's node
    // target.
    static void dragRowOnto(MainWindow& w, const QString& key, const QString& target)
    {
        MouseDrags::dragWithMouse(w.lists()->diskView()->viewport(), rowCentre(w, key), w.catTreePane()->viewport(),
                                  [&w, target] { return nodeCentre(w, target); });
    }
    static void dragNodeOnto(MainWindow& w, const QString& key, const QString& target)
    {
        MouseDrags::dragWithMouse(w.catTreePane()->viewport(), nodeCentre(w, key), w.catTreePane()->viewport(),
                                  [&w, target] { return nodeCentre(w, target); });
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    RecordingWindows windows;
    ScriptedScan scanDialogs;
    QStringList reports;
};

TEST_F(MainWindowPanes, TheTreeAndTheContentsLiveInTheirPanes)
{
    auto w = openWindow();
    auto* tree = qobject_cast<CatTreePane*>(w->pane(1)->widget());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(w->catTree(), &tree->treeModel());
    EXPECT_EQ(w->catTreePane(), tree);
    EXPECT_TRUE(w->catTree()->contains(QStringLiteral("ID2")));
    EXPECT_EQ(w->pane(3)->widget(), w->diskContentsPane());
    EXPECT_EQ(w->contentsPane(), static_cast<Lists::FileListWindow*>(&w->diskContentsPane()->contents()));

    // A disk with folders: its tree, its root listed, the counts in the status bar.
    w->PreFillTree(QStringLiteral("ID1"));
    EXPECT_TRUE(w->contentsShowFolder());
    EXPECT_EQ(fileNames(*w), QStringList({"a", "readme.txt"}));
    EXPECT_EQ(w->pane(3)->windowTitle(), lngDiskContents);
    EXPECT_EQ(w->statusPanelText(1), QStringLiteral("2 objects"));
    // An audio disc without folders: the pane takes its name, the list the whole width.
    w->show();
    w->PreFillTree(QStringLiteral("ID2"));
    EXPECT_EQ(w->pane(3)->windowTitle(), QStringLiteral("Album"));
    EXPECT_FALSE(w->diskContentsPane()->treeView()->isVisible());
    EXPECT_EQ(fileNames(*w), QStringList({"Track01.cda", "Track02.cda"}));
    // A group row empties the pane.
    w->PreFillTree(QStringLiteral("ID5E"));
    EXPECT_FALSE(w->contentsShowFolder());
    EXPECT_TRUE(fileNames(*w).isEmpty());
    EXPECT_EQ(w->pane(3)->windowTitle(), lngDiskContents);

    // Giving the catalog up empties both trees and both lists; the title is the plain one.
    w->PreFillTree(QStringLiteral("ID2"));
    ConnectionState::GiveUpCatalog();
    EXPECT_EQ(w->catTree()->rowCount(), 0);
    EXPECT_EQ(w->diskRowCount(), 0);
    EXPECT_TRUE(fileNames(*w).isEmpty());
    EXPECT_EQ(w->diskContentsPane()->contents().tree().rowCount(), 0);
    EXPECT_EQ(w->pane(3)->windowTitle(), lngDiskContents);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(MainWindowPanes, TheStatusBarGroupsTheObjectCountAsItsOtherNumbers)
{
    auto w = openWindow();
    // Folder "a" of the disk holds 1,234 files.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1233) "
                        "INSERT INTO Elements (ID, IDPATH, ElementName, IsFolder, IsRenamed, ContainsOfFolders, "
                        "ScannedArchives, ElementSize) SELECT 1000 + i, 2, 'f' || i, 0, 0, 0, 0, 1024 FROM n"));
    w->resize(1000, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    UserActions::clickDiskRow(w.get(), 1);
    QTreeView* tree = w->diskContentsPane()->treeView();
    const QModelIndex root = tree->model()->index(0, 0);
    tree->expand(root);
    const QModelIndex folder = tree->model()->index(0, 0, root);
    ASSERT_TRUE(folder.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(folder).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(w->statusPanelText(1), QStringLiteral("1,234 objects"));
}

// Whatever empties or changes the contents pane, the status bar describes what the pane shows,
// in the words the list uses when it is filled.
TEST_F(MainWindowPanes, TheStatusBarDescribesWhatTheContentsPaneShows)
{
    struct Case {
        const char* what;
        std::function<void(MainWindow&)> act;
        QString objects;
        QString total;
    };
    const QString none = lngTotalSizePrefix + QStringLiteral("0 bytes");
    const Case cases[] = {
        {"the disk deleted",
         [this](MainWindow& w) {
             prompts.answerNext(Prompts::Answer::Yes);
             w.executeCommand(int(CommandId::TbDelete));
         },
         QStringLiteral("0 objects"), none},
        {"another drive type shown",
         [](MainWindow& w) {
             // The catalog holds a hard disk too, whose type the toolbar offers.
             exec(QStringLiteral("UPDATE CDs SET DriveType = 'FIXED' WHERE IDCD = 2"));
             w.IniToolBar2();
             w.MenuUpdate();
             UserActions::clickDiskRow(&w, 1);
             ASSERT_EQ(w.statusPanelText(1), QStringLiteral("2 objects"));
             w.executeCommand(int(CommandId::TbFixed));
         },
         QStringLiteral("0 objects"), none},
        {"the catalog given up", [](MainWindow&) { ConnectionState::GiveUpCatalog(); }, QStringLiteral("0 objects"),
         none},
        // A disk entered by hand, or scanned with every file excluded, holds no entry.
        {"a disk without entries chosen",
         [](MainWindow& w) {
             addDisk(3, QStringLiteral("Empty"), 2, false);
             exec(QStringLiteral("UPDATE CDs SET ContainsOfFiles = 0, ContainsOfFolders = 0 WHERE IDCD = 3"));
             addPath(70, 3, QStringLiteral("/media/cd/"));
             Lists::AddDriveListPassive(3);
             UserActions::clickDiskRow(&w, 3);
         },
         QStringLiteral("0 objects"), none},
        {"a disk entered by hand chosen",
         [](MainWindow& w) {
             Scanner::ManualDisk disk;
             disk.userDiskName = QStringLiteral("By hand");
             Lists::AddDriveListPassive(Scanner::AddDiskManually(disk));
             UserActions::clickDiskRow(&w, Scanner::IDCDCounter);
         },
         QStringLiteral("0 objects"), none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = openWindow();
        w->resize(1000, 700);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        UserActions::clickDiskRow(w.get(), 1);
        ASSERT_EQ(w->statusPanelText(1), QStringLiteral("2 objects"));
        ASSERT_EQ(fileNames(*w), (QStringList{QStringLiteral("a"), QStringLiteral("readme.txt")}));
        c.act(*w);
        QCoreApplication::processEvents();
        // The list shows what the status bar counts.
        EXPECT_EQ(fileNames(*w), QStringList());
        EXPECT_EQ(w->statusPanelText(1), c.objects);
        EXPECT_EQ(w->statusPanelText(2), c.total);
        EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
        w.reset();
        Program::Closing();
        QFile::remove(CatalogPath);
    }
}

TEST_F(MainWindowPanes, TheCategoriesMenuIsTheTreesContextMenuAndItsCommandsActOnTheTree)
{
    auto w = openWindow();
    CatTreePane* tree = w->catTreePane();
    // The right click on a node opens the Categories menu for that node.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QMenu* menu = w->commandMenu(cmd(CommandId::CategoriesMenu));
    ASSERT_NE(menu, nullptr);
    bool shown = false;
    QTimer::singleShot(0, menu, [&] {
        shown = menu->isVisible();
        menu->close();
    });
    const QRect rect = tree->visualRect(w->catTree()->indexOf(QStringLiteral("ID2")));
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, rect.center());
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, rect.center());
    EXPECT_TRUE(shown);
    EXPECT_EQ(w->catTree()->selectedKey(), QStringLiteral("ID2"));
    EXPECT_EQ(ViewState::CurrentNodeKey, QStringLiteral("ID2"));

    // Search this category: the search window scoped to the node listed.
    w->executeCommand(cmd(CommandId::CategorySearch));
    // Properties: the node properties dialog for the node.
    w->executeCommand(cmd(CommandId::CategoryProperties));
    EXPECT_EQ(windows.calls, QStringList({"search 2 - 0 1", "node 0 2 0"}));
    // Advanced mode lists the subtree; normal mode the node's own disks.
    w->executeCommand(cmd(CommandId::CategoryAdvancedMode));
    EXPECT_TRUE(Lists::SubtreeMode);
    w->executeCommand(cmd(CommandId::CategoryNormalMode));
    EXPECT_FALSE(Lists::SubtreeMode);

    // The locations from the View menu and from the toolbar end in the same tree; the search
    // command names it.
    windows.calls.clear();
    w->executeCommand(cmd(CommandId::ViewLocations));
    EXPECT_EQ(ViewState::CurrentTreeMode, QStringLiteral("Boxes"));
    EXPECT_TRUE(w->commandChecked(cmd(CommandId::TbLocations)));
    EXPECT_EQ(w->commandAction(cmd(CommandId::CategorySearch))->iconText(), lngSearchThisLocation);
    EXPECT_EQ(w->pane(1)->windowTitle(), lngLocations);
    EXPECT_TRUE(w->catTree()->contains(QStringLiteral("ID3")));
    w->executeCommand(cmd(CommandId::TbCategories));
    w->executeCommand(cmd(CommandId::TbLocations));
    EXPECT_EQ(ViewState::CurrentTreeMode, QStringLiteral("Boxes"));
    EXPECT_EQ(w->catTree()->selectedKey(), QStringLiteral("ID0"));
    // On the root, the search has no scope.
    w->executeCommand(cmd(CommandId::CategorySearch));
    EXPECT_EQ(windows.calls, QStringList({"search 0  0 0"}));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(MainWindowPanes, TheSearchWindowAndTheReportWizardOpenOverTheMainWindow)
{
    auto w = openWindow();
    w->executeCommand(cmd(CommandId::ToolsSearch));
    w->executeCommand(cmd(CommandId::TbSearch));
    w->executeCommand(cmd(CommandId::ToolsReport));
    w->executeCommand(cmd(CommandId::TbReport));
    EXPECT_EQ(windows.calls, QStringList({"search 0  0 0", "search 0  0 0", "report 1", "report 1"}));

    // Search this disk from the disk list's menu: carried out once the menu has closed, for
    // the row selected.
    windows.calls.clear();
    w->diskList()->select(QStringLiteral("ID1"));
    w->MenuUpdate();
    w->runCommand(cmd(CommandId::DiskListSearch));
    EXPECT_TRUE(windows.calls.isEmpty());
    w->DiskSearch();
    w->DiskSearch();
    EXPECT_EQ(windows.calls, QStringList({"search 1 /media/cd/ 0 0"}));

    // Search this folder from the folder tree's menu: the folder's stored path.
    windows.calls.clear();
    DiskFolders::DiskContents& contents = w->diskContentsPane()->contents();
    w->PreFillTree(QStringLiteral("ID1"));
    contents.expandFolder(contents.folderRootKey());
    ASSERT_TRUE(contents.hasFolderNode(QStringLiteral("ID2")));
    contents.selectFolder(QStringLiteral("ID2"));
    w->runCommand(cmd(CommandId::TreeSearch));
    EXPECT_TRUE(DiskFolders::SearchRequest);
    contents.TreeSearch();
    EXPECT_FALSE(DiskFolders::SearchRequest);
    EXPECT_EQ(windows.calls, QStringList({"search 1 /media/cd/a/ 0 0"}));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(MainWindowPanes, PropertiesOfTheToolbarFollowTheFocusIntoTheTrees)
{
    auto w = openWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->catTree()->select(QStringLiteral("ID3"));
    w->catTreePane()->setFocus();
    w->executeCommand(cmd(CommandId::TbProperties));
    w->PreFillTree(QStringLiteral("ID1"));
    w->diskContentsPane()->treeView()->setFocus();
    w->executeCommand(cmd(CommandId::TbProperties));
    EXPECT_EQ(windows.calls, QStringList({"node 0 3 0", "disk 1"}));
    EXPECT_EQ(Lists::PropertiesRequest, 0);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(MainWindowPanes, TheDiskListsClicksShowContentsAndItsMenuActsOnTheRowClicked)
{
    auto w = openWindow();
    w->resize(1000, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTreeView* view = w->lists()->diskView();
    Lists::DiskListModel& list = *w->diskList();
    auto centerOf = [&](const char* key) {
        return view->visualRect(list.index(list.rowOf(QString::fromLatin1(key)), 0)).center();
    };
    auto release = [&](Qt::MouseButton button, const char* key) {
        QTest::mousePress(view->viewport(), button, {}, centerOf(key));
        QTest::mouseRelease(view->viewport(), button, {}, centerOf(key));
        QCoreApplication::processEvents();
    };
    DiskFolders::DiskContents& contents = w->diskContentsPane()->contents();

    // A left click shows the disk's contents once, on the release.
    release(Qt::LeftButton, "ID1");
    EXPECT_EQ(contents.shownDisk(), 1);
    EXPECT_TRUE(w->rememberedKey().isEmpty());

    // A right click on another disk: the menu's command acts on the disk clicked, then the
    // earlier selection is back and the contents stay.
    QStringList shownMenu;
    MainWindow::execMenu = [&](QMenu& menu) -> QAction* {
        shownMenu << list.selectedKey();
        for (QAction* a : menu.actions())
            if (a->data().toInt() == cmd(CommandId::DiskListSearch))
                return a;
        return nullptr;
    };
    release(Qt::RightButton, "ID2");
    EXPECT_EQ(shownMenu, QStringList({"ID2"}));
    EXPECT_EQ(windows.calls, QStringList({"search 2 /media/cd/ 0 0"}));
    EXPECT_EQ(list.selectedKey(), QStringLiteral("ID1"));
    EXPECT_EQ(contents.shownDisk(), 1);
    EXPECT_FALSE(DiskFolders::SearchRequest);
    EXPECT_FALSE(w->diskListMouseDown());

    // Without a selection before, none is left after the menu; a right click below the rows
    // shows no menu.
    int menus = 0;
    MainWindow::execMenu = [&](QMenu&) -> QAction* {
        ++menus;
        return nullptr;
    };
    list.clearSelection();
    release(Qt::RightButton, "ID2");
    EXPECT_TRUE(list.selectedKey().isEmpty());
    const QPoint below(10, view->viewport()->height() - 3);
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, below);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, below);
    QCoreApplication::processEvents();
    EXPECT_EQ(menus, 1);

    // In normal mode Music lists the group row of Jazz first. A double click on it lists Jazz,
    // Backspace its parent, and at the root nothing.
    w->executeCommand(cmd(CommandId::CategoryNormalMode));
    w->catTree()->select(QStringLiteral("ID2"));
    w->CheckTab(ViewState::CurrentDType, QStringLiteral("ID2"), false, true);
    ASSERT_EQ(list.rowOf(QStringLiteral("ID7E")), 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centerOf("ID7E"));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centerOf("ID7E"));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->catTree()->selectedKey(), QStringLiteral("ID7"));
    EXPECT_EQ(ViewState::CurrentNodeKey, QStringLiteral("ID7"));
    EXPECT_FALSE(list.contains(QStringLiteral("ID1")));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(ViewState::CurrentNodeKey, QStringLiteral("ID2"));
    EXPECT_TRUE(list.contains(QStringLiteral("ID1")));
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(ViewState::CurrentNodeKey, QStringLiteral("ID0"));
    EXPECT_EQ(w->catTree()->selectedKey(), QStringLiteral("ID0"));

    // The focus without a selected row disables Delete and Properties; a row chosen with the
    // keys shows its contents at once.
    w->catTree()->select(QStringLiteral("ID2"));
    w->CheckTab(ViewState::CurrentDType, QStringLiteral("ID2"), false, true);
    list.clearSelection();
    w->catTreePane()->setFocus();
    view->setFocus();
    EXPECT_FALSE(w->commandAction(cmd(CommandId::TbDelete))->isEnabled());
    EXPECT_FALSE(w->commandAction(cmd(CommandId::TbProperties))->isEnabled());
    // With a row selected, a read-only catalog keeps only Properties.
    list.select(QStringLiteral("ID1"));
    ReadOnlyMode = true;
    w->catTreePane()->setFocus();
    view->setFocus();
    EXPECT_FALSE(w->commandAction(cmd(CommandId::TbDelete))->isEnabled());
    EXPECT_TRUE(w->commandAction(cmd(CommandId::TbProperties))->isEnabled());
    ReadOnlyMode = false;
    list.clearSelection();
    view->setCurrentIndex(list.index(list.rowOf(QStringLiteral("ID7E")), 0));
    EXPECT_EQ(contents.shownDisk(), 0);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(list.selectedKey(), QStringLiteral("ID1"));
    EXPECT_EQ(contents.shownDisk(), 1);
    MainWindow::execMenu = nullptr;
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(MainWindowPanes, DisksAndNodesAreDraggedOntoTheTreeWithTheMouse)
{
    if (!MouseDrags::dragsRun()) {
        EXPECT_EQ(MouseDrags::runWhereDragsRun(
                      QStringLiteral("MainWindowPanes.DisksAndNodesAreDraggedOntoTheTreeWithTheMouse")),
                  0);
        return;
    }
    auto w = openWindow();
    w->resize(1000, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    CatTreePane* tree = w->catTreePane();
    Lists::DiskListModel& disks = *w->diskList();
    CatTreeModel& nodes = *w->catTree();
    ASSERT_EQ(nodes.selectedKey(), QStringLiteral("ID0"));
    auto category = [](int IDCD) {
        return CatalogDatabase.lookup(QStringLiteral("SELECT IDC FROM CDs WHERE IDCD = ?"), {IDCD}).toInt();
    };
    auto parent = [](int ID) {
        return CatalogDatabase.lookup(QStringLiteral("SELECT IDPARENT FROM Categories WHERE ID = ?"), {ID}).toInt();
    };

    // A disk of the list dropped on Software is filed there; with the root listed its row
    // stays and shows its new category.
    ASSERT_TRUE(disks.selectedKey().isEmpty());
    dragRowOnto(*w, QStringLiteral("ID1"), QStringLiteral("ID5"));
    EXPECT_EQ(category(1), 5);
    ASSERT_TRUE(disks.contains(QStringLiteral("ID1")));
    EXPECT_EQ(disks.row(disks.rowOf(QStringLiteral("ID1"))).category, lngSoftware);
    // The list had no selected row before the drag and has none after it; the toolbar's Delete
    // and Properties follow, rather than staying enabled for the row the press chose.
    EXPECT_TRUE(disks.selectedKey().isEmpty());
    EXPECT_FALSE(w->commandAction(cmd(CommandId::TbDelete))->isEnabled());
    EXPECT_FALSE(w->commandAction(cmd(CommandId::TbProperties))->isEnabled());

    // A disk is never dropped on the root.
    dragRowOnto(*w, QStringLiteral("ID2"), QStringLiteral("ID0"));
    EXPECT_EQ(category(2), 3);

    // Photos dragged onto Movies moves there with the tree following; the root stays listed.
    dragNodeOnto(*w, QStringLiteral("ID4"), QStringLiteral("ID3"));
    EXPECT_EQ(parent(4), 3);
    EXPECT_EQ(nodes.parentKey(QStringLiteral("ID4")), QStringLiteral("ID3"));
    EXPECT_EQ(nodes.selectedKey(), QStringLiteral("ID0"));

    // With Music clicked in normal mode, its child Jazz is a group row of the list; dropped on
    // Movies, Jazz moves there and its row leaves the list.
    w->executeCommand(cmd(CommandId::CategoryNormalMode));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, nodeCentre(*w, QStringLiteral("ID2")));
    ASSERT_EQ(ViewState::CurrentNodeKey, QStringLiteral("ID2"));
    ASSERT_TRUE(disks.contains(QStringLiteral("ID7E")));
    dragRowOnto(*w, QStringLiteral("ID7E"), QStringLiteral("ID3"));
    EXPECT_EQ(parent(7), 3);
    EXPECT_EQ(nodes.parentKey(QStringLiteral("ID7")), QStringLiteral("ID3"));
    EXPECT_FALSE(disks.contains(QStringLiteral("ID7E")));
    EXPECT_EQ(nodes.selectedKey(), QStringLiteral("ID2"));

    // Node 1 moves nowhere.
    dragNodeOnto(*w, QStringLiteral("ID1"), QStringLiteral("ID6"));
    EXPECT_EQ(parent(1), 0);
    EXPECT_EQ(nodes.parentKey(QStringLiteral("ID1")), QStringLiteral("ID0"));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

// While the disk list is sorted by its Category column: a category dragged to another parent
// rewrites the Category cells of the listed disks of its subtree, with the root listed and
// with a category inside the moved one listed, and the rows go to their places in the order;
// a disk dropped on a category goes to its place as well.
TEST_F(MainWindowPanes, DragsOntoTheTreeShowTheNewPathsInTheSortedList)
{
    if (!MouseDrags::dragsRun()) {
        EXPECT_EQ(MouseDrags::runWhereDragsRun(
                      QStringLiteral("MainWindowPanes.DragsOntoTheTreeShowTheNewPathsInTheSortedList")),
                  0);
        return;
    }
    auto w = openWindow();
    // Disk 3 "Trio" is filed under Jazz, below Music; View > Refresh lists it.
    addDisk(3, QStringLiteral("Trio"), 7, false);
    w->executeCommand(cmd(CommandId::ViewRefresh));
    w->executeCommand(cmd(CommandId::CategoryAdvancedMode)); // advanced mode
    w->resize(1000, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    Lists::DiskListModel& disks = *w->diskList();
    QHeaderView* header = w->lists()->diskView()->header();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(int(Lists::DiskColumn::Category)) + 5, header->height() / 2));
    const auto shown = [&disks] {
        QStringList rows;
        for (int r = 0; r < disks.rowCount(); ++r)
            rows << disks.row(r).name + u'=' + disks.row(r).category;
        return rows;
    };
    const QString movies = lngSoftware + u'/' + lngMovies;
    ASSERT_EQ(shown(), (QStringList{QStringLiteral("Album=") + lngMovies, QStringLiteral("Backup=") + lngMusic,
                                    QStringLiteral("Trio=") + lngMusic + QStringLiteral("/Jazz")}));

    // Movies, with the Album in it, onto Software while the root is listed.
    dragNodeOnto(*w, QStringLiteral("ID3"), QStringLiteral("ID5"));
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Backup=") + lngMusic,
                                    QStringLiteral("Trio=") + lngMusic + QStringLiteral("/Jazz"),
                                    QStringLiteral("Album=") + movies}));

    // The Album onto Games.
    dragRowOnto(*w, QStringLiteral("ID2"), QStringLiteral("ID6"));
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Album=") + lngGames, QStringLiteral("Backup=") + lngMusic,
                                    QStringLiteral("Trio=") + lngMusic + QStringLiteral("/Jazz")}));

    // Jazz listed, then Music, which holds it, onto Software.
    QTest::mouseClick(w->catTreePane()->viewport(), Qt::LeftButton, {}, nodeCentre(*w, QStringLiteral("ID7")));
    ASSERT_EQ(shown(), (QStringList{QStringLiteral("Trio=") + lngMusic + QStringLiteral("/Jazz")}));
    dragNodeOnto(*w, QStringLiteral("ID2"), QStringLiteral("ID5"));
    EXPECT_EQ(shown(),
              (QStringList{QStringLiteral("Trio=") + lngSoftware + u'/' + lngMusic + QStringLiteral("/Jazz")}));
    EXPECT_EQ(w->catTree()->selectedKey(), QStringLiteral("ID7"));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(MainWindowPanes, ARescanThatTookThePlaceOfTheShownDiskShowsTheNewDisk)
{
    auto w = openWindow();
    Lists::DiskListModel& list = *w->diskList();
    list.select(QStringLiteral("ID1"));
    w->PreFillTree(QStringLiteral("ID1"));
    // The scan stores disk 3 in the place of disk 1, and the list follows without selecting it.
    scanDialogs.scan = [] {
        addDisk(3, QStringLiteral("Backup"), 2, false);
        addPath(3, 3, QStringLiteral("/media/cd/"));
        addEntry(30, 3, QStringLiteral("new.txt"), 0);
        Scanner::IDCDCounter = 3;
        Scanner::ReplaceDisk(1, 3);
        QString category;
        Lists::AddDriveList(Scanner::IDCDCounter, category, QString(), QString(), false, true, QStringLiteral("ID1"));
    };
    w->executeCommand(cmd(CommandId::DiskScan));
    EXPECT_EQ(w->diskContentsPane()->contents().shownDisk(), 3);
    EXPECT_EQ(list.selectedKey(), QStringLiteral("ID3"));
    EXPECT_EQ(fileNames(*w), QStringList({"new.txt"}));

    // A scan that leaves the shown disk alone leaves the pane.
    scanDialogs.scan = [] { Scanner::IDCDCounter = 0; };
    w->executeCommand(cmd(CommandId::DiskListScan));
    EXPECT_EQ(w->diskContentsPane()->contents().shownDisk(), 3);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

} // namespace

namespace {

TEST_F(MainWindowPanes, TheLargeIconPreferenceSizesTheListsAndTrees)
{
    LvTvLargeIconsPref = true;
    auto w = openWindow();
    LvTvLargeIconsPref = false;
    w->PreFillTree(QStringLiteral("ID1"));
    QTreeView* folders = w->diskContentsPane()->treeView();
    const QList<QSize> large{w->catTreePane()->iconSize(), folders->iconSize(), w->lists()->diskView()->iconSize(),
                             w->lists()->fileView()->details()->iconSize()};
    EXPECT_EQ(large, QList<QSize>(4, QSize(32, 32)));
    w->setLvTvLargeIcons(false);
    const QList<QSize> small{w->catTreePane()->iconSize(), folders->iconSize(), w->lists()->diskView()->iconSize(),
                             w->lists()->fileView()->details()->iconSize()};
    EXPECT_EQ(small, QList<QSize>(4, QSize(16, 16)));
    // The large-icon view of the file list keeps its large icons.
    w->executeCommand(cmd(CommandId::ViewLargeIcons));
    EXPECT_EQ(w->lists()->fileView()->icons()->iconSize(), QSize(32, 32));
    w->executeCommand(cmd(CommandId::ViewList));
    EXPECT_EQ(w->lists()->fileView()->icons()->iconSize(), QSize(16, 16));
}

} // namespace
