// The disk browser window and the main window's contents pane, as real windows offscreen.

#include "browse/BrowseTestSupport.h"

#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "browse/windows/DiskBrowserWindow.h"
#include "browse/windows/DiskContentsPane.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/MainLists.h"
#include "state/CommandNumbers.h"
#include "support/FakeOpener.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

#include <memory>

namespace {

using C = CommandId;

// A menu's commands as the tests record them: their numbers in order, a checked one marked "*".
QString browseMenuItems(std::initializer_list<CommandId> ids, std::initializer_list<CommandId> checked)
{
    // Has to give the same form as items() joined by blanks, since the menu tests compare the two
    // strings. A command in checked that is missing from ids adds nothing, so it goes unnoticed.
    QStringList out;
    for (const CommandId id : ids)
        out << QString::number(cmd(id)) +
                   (std::find(checked.begin(), checked.end(), id) != checked.end() ? QStringLiteral("*") : QString());
    return out.join(u' ');
}

// The visible actions of a menu and its submenus, by command id ("403*" checked).
QStringList items(QMenu& menu)
{
    // Walks the actions in menu order and puts a submenu's items where the submenu stands, so
    // nesting does not show in the result. The submenu's own action gives no entry.
    QStringList out;
    for (QAction* a : menu.actions()) {
        if (a->menu()) {
            out << items(*a->menu());
            continue;
        }
        // Visibility is tested for single commands; a submenu was entered above without asking
        // whether its action is visible.
        if (a->isSeparator() || !a->isVisible())
            continue;
        out << QString::number(a->data().toInt()) + (a->isChecked() ? QStringLiteral("*") : QString());
    }
    return out;
}

// Searches depth first and returns the first action with the number, or null when no action has
// it. Unlike items() it does not look at visibility, so a hidden action can be found too.
QAction* find(QMenu& menu, qint32 id)
{
    for (QAction* a : menu.actions()) {
        if (a->menu())
            if (QAction* in = find(*a->menu(), id))
                return in;
        // Separators are left out because an action without data reads as 0, and a search for 0
        // would otherwise stop at one.
        if (!a->isSeparator() && !a->menu() && a->data().toInt() == id)
            return a;
    }
    return nullptr;
}

// The main window's contents pane in a window of its own, shown and active, serving disks as
// the main window's pane.
class PaneOnScreen {
public:
    explicit PaneOnScreen(PaneWindow& disks)
    {
        window.setObjectName(QStringLiteral("MainWindow"));
        lists = std::make_unique<Lists::MainLists>(&window);
        pane = new DiskContentsPane(*lists, &window);
        disks.pane = &pane->contents();
        window.resize(800, 500);
        window.show();
        static_cast<void>(QTest::qWaitForWindowActive(&window));
    }
    // The pane is a child of window, which outlives lists, because members are destroyed in
    // reverse order. Left to the window, the pane would go after the lists it refers to. Deleting
    // it here also takes it out of the window's children, so it is not deleted twice.
    ~PaneOnScreen() { delete pane; }
    // A copy would hold the same pane pointer and delete it a second time.
    PaneOnScreen(const PaneOnScreen&) = delete;
    PaneOnScreen& operator=(const PaneOnScreen&) = delete;

    QTreeView* files() const { return pane->fileView()->details(); }
    // The centre of the file list's row of the entry.
    QPoint rowOf(qint32 id)
    {
        // Looks the row up by entry id because its position depends on the sort. The point is in
        // viewport coordinates, as the mouse calls on files()->viewport() expect. When the entry
        // is not listed the failure is recorded, but the test runs on with the point (0,0).
        Lists::FileListModel& list = lists->fileModel();
        for (int r = 0; r < list.rowCount(); ++r)
            if (list.row(r).id == id)
                return files()->visualRect(list.index(r, 0)).center();
        ADD_FAILURE() << "no row of entry " << id;
        return {};
    }

    // Declared before lists, which is given its address, so that the window is destroyed after
    // them.
    QWidget window;
    std::unique_ptr<Lists::MainLists> lists;
    DiskContentsPane* pane = nullptr;
};

// Opens browsers on the shared catalog and replaces the display of menus by a static hook.
// choose() installs the hook, each menu shown through it is written to shown, and the chosen
// action goes back to the window that asked.
class BrowserTest : public BrowseCatalog {
protected:
    void TearDown() override
    {
        // The hooks are static and the lambdas in them hold this, as does the report presenter.
        // Left set, they would call into a destroyed fixture during a later test.
        DiskBrowserWindow::execMenu = nullptr;
        DiskContentsPane::execMenu = nullptr;
        ErrorHandling::setReportPresenter({});
        BrowseCatalog::TearDown();
    }
    // A browser loaded on an entry (or the disk), shown.
    std::unique_ptr<DiskBrowserWindow> open(qint32 disk, bool isDisk, qint32 element = 0, bool folder = false)
    {
        // The four values say what to open on and are set before loadWindow(), which fills the
        // window from them. The caller owns the browser, so it goes away at the end of the test
        // unless closed before.
        auto b = std::make_unique<DiskBrowserWindow>();
        b->browser().pIDCD = disk;
        b->browser().pIsDisk = isDisk;
        b->browser().pIDElement = element;
        b->browser().pBrowseFolder = folder;
        b->loadWindow();
        b->show();
        return b;
    }
    QString listedNames(Lists::FileListModel& list)
    {
        QStringList out;
        for (int r = 0; r < list.rowCount(); ++r)
            out << list.row(r).name;
        return out.join(u' ');
    }
    // Runs a menu through the hook: records its items and chooses the command id (0 none).
    template <class W> void choose(qint32 id)
    {
        // The hook stays until it is replaced, so every later menu of W gets the same choice.
        // Items are recorded before the choice is made, so a menu closed without one is recorded
        // as well. An id the menu does not hold ends like 0, with null.
        W::execMenu = [this, id](QMenu& m) -> QAction* {
            shown << items(m).join(u' ');
            return id ? find(m, id) : nullptr;
        };
    }
    QStringList shown;
    QStringList reports;
    ScriptedPrompts prompts;
};

TEST_F(BrowserTest, OpensOnTheDiskWithTheRootListed)
{
    auto b = open(1, true);
    DiskFolders::DiskContents& c = b->browser().contents();
    EXPECT_EQ(c.tree().selectedKey(), "ID1");
    // Expansion is the view's own state, apart from the selection in the model, so it is checked
    // on the view.
    EXPECT_TRUE(b->treeView()->isExpanded(c.tree().indexOf("ID1")));
    // Six rows: the folders a and b, the archives c.zip and z.zip, and the files photo.jpg and
    // readme.txt.
    EXPECT_EQ(b->browser().fileList().rowCount(), 6);
    EXPECT_EQ(b->windowTitle(), lngDiskContents);
    EXPECT_EQ(b->statusPanel(1)->text(), "6 objects");
    EXPECT_TRUE(b->treeView()->isVisible());
}

TEST_F(BrowserTest, OpensOnAFoundEntryOrAFoundFolder)
{
    // Entry 21 lies in folder "a", so the tree goes to ID3 and the list selects the entry's row
    // there.
    auto b = open(1, false, 21);
    DiskFolders::DiskContents& c = b->browser().contents();
    EXPECT_EQ(c.tree().selectedKey(), "ID3");
    EXPECT_EQ(c.shownFolder(), "ID3");
    const Lists::FileListModel& list = b->browser().fileList();
    // Stops the test when no row is selected, since row(-1) below would be out of range.
    ASSERT_GE(list.selectedRow(), 0);
    EXPECT_EQ(list.row(list.selectedRow()).id, 21);

    // With the folder flag the entry itself is opened: entry 20 leads to its own node ID6, not to
    // ID3, which contains it. Nothing is selected in the list, because the folder is what was
    // looked for.
    auto f = open(1, false, 20, true);
    EXPECT_EQ(f->browser().contents().tree().selectedKey(), "ID6");
    EXPECT_EQ(f->browser().contents().shownFolder(), "ID6");
    EXPECT_EQ(f->browser().fileList().selectedRow(), -1);
}

TEST_F(BrowserTest, AnAudioCdWithoutFoldersGivesTheListTheWholeWidth)
{
    auto b = open(2, true);
    EXPECT_EQ(b->windowTitle(), "Album");
    // A child counts as visible only while its window is shown, so this says something about the
    // tree because open() has called show().
    EXPECT_FALSE(b->treeView()->isVisible());
    EXPECT_EQ(listedNames(b->browser().fileList()), "Overture Track02.cda");
}

TEST_F(BrowserTest, TheSplitStartsFromTheMainWindowsAndStaysBetweenTenAndNinetyPercent)
{
    auto b = open(1, true);
    EXPECT_DOUBLE_EQ(b->browser().splitPercent(), 35);
    // 5 of 1000 is 0.5 percent and is raised to 10; below, 990 of 1000 is 99 percent and is
    // lowered to 90.
    b->browser().dragSplit(5, 1000);
    EXPECT_DOUBLE_EQ(b->browser().splitPercent(), 10);
    b->browser().dragSplit(990, 1000);
    EXPECT_DOUBLE_EQ(b->browser().splitPercent(), 90);
    b->close();
    // The fallback "none" comes back, so neither the drags nor closing the browser stored a split
    // under the main window's key.
    EXPECT_EQ(SettingsStore::read(SettingsStore::Section::Main, QStringLiteral("SXpc1"), QStringLiteral("none")),
              "none");
    // Stored before the second browser is opened, because the split is taken over when the window
    // loads.
    SettingsStore::write(SettingsStore::Section::Main, QStringLiteral("SXpc1"), QStringLiteral("50"));
    auto again = open(1, true);
    EXPECT_DOUBLE_EQ(again->browser().splitPercent(), 50);
    const QList<int> sizes = again->splitter()->sizes();
    // The sizes leave out the splitter's handle and are whole pixels, hence the tolerance of 0.02
    // around one half.
    EXPECT_NEAR(double(sizes[0]) / (sizes[0] + sizes[1]), 0.5, 0.02);
}

TEST_F(BrowserTest, TheFileListMenuFollowsTheSelectionViewAndSort)
{
    auto b = open(1, true);
    Lists::FileListModel& list = b->browser().fileList();
    // Fixes the sort first, so that the check mark on the name command does not depend on the
    // starting state.
    list.setSortState(0, 0);
    choose<DiskBrowserWindow>(0);
    // The four calls differ in what they add to the common commands: 0 adds nothing, 1 adds
    // Properties, 2 also Open in Explorer, and 3 also Execute. Choosing nothing leaves view and
    // sort alone, so all four carry the same check marks.
    b->PopupVw(0);
    b->PopupVw(1);
    b->PopupVw(2);
    b->PopupVw(3);
    EXPECT_EQ(
        shown,
        QStringList({
            browseMenuItems({C::ViewLargeIcons, C::ViewSmallIcons, C::ViewList, C::ViewDetails, C::ViewSortTrack,
                             C::ViewSortName, C::ViewSortSize, C::ViewSortType, C::ViewSortModified, C::ViewSortComment,
                             C::ViewSortDescription, C::ViewSelectAll, C::ViewInvertSelection},
                            {C::ViewDetails, C::ViewSortName}),
            browseMenuItems({C::ViewLargeIcons, C::ViewSmallIcons, C::ViewList, C::ViewDetails, C::ViewSortTrack,
                             C::ViewSortName, C::ViewSortSize, C::ViewSortType, C::ViewSortModified, C::ViewSortComment,
                             C::ViewSortDescription, C::ViewSelectAll, C::ViewInvertSelection, C::ViewProperties},
                            {C::ViewDetails, C::ViewSortName}),
            browseMenuItems({C::ViewOpenInExplorer, C::ViewLargeIcons, C::ViewSmallIcons, C::ViewList, C::ViewDetails,
                             C::ViewSortTrack, C::ViewSortName, C::ViewSortSize, C::ViewSortType, C::ViewSortModified,
                             C::ViewSortComment, C::ViewSortDescription, C::ViewSelectAll, C::ViewInvertSelection,
                             C::ViewProperties},
                            {C::ViewDetails, C::ViewSortName}),
            browseMenuItems({C::ViewExecute, C::ViewOpenInExplorer, C::ViewLargeIcons, C::ViewSmallIcons, C::ViewList,
                             C::ViewDetails, C::ViewSortTrack, C::ViewSortName, C::ViewSortSize, C::ViewSortType,
                             C::ViewSortModified, C::ViewSortComment, C::ViewSortDescription, C::ViewSelectAll,
                             C::ViewInvertSelection, C::ViewProperties},
                            {C::ViewDetails, C::ViewSortName}),
        }));
    shown.clear();
    choose<DiskBrowserWindow>(cmd(CommandId::ViewList));
    b->PopupVw(0);
    EXPECT_EQ(b->fileView()->viewMode(), 2);
    // Both menus that follow choose the size command, as the hook stays in place. From key 0 and
    // order 0, the list ends on key 1 and order 1.
    choose<DiskBrowserWindow>(cmd(CommandId::ViewSortSize));
    b->PopupVw(0);
    b->PopupVw(0);
    EXPECT_EQ(list.sortKey(), 1);
    EXPECT_EQ(list.sortOrder(), 1);
    choose<DiskBrowserWindow>(0);
    b->PopupVw(0);
    // Earlier menus were recorded since the clear, so the last one is compared. Its marks have
    // moved from Details and name to List and size.
    EXPECT_EQ(shown.last(),
              browseMenuItems({C::ViewLargeIcons, C::ViewSmallIcons, C::ViewList, C::ViewDetails, C::ViewSortTrack,
                               C::ViewSortName, C::ViewSortSize, C::ViewSortType, C::ViewSortModified,
                               C::ViewSortComment, C::ViewSortDescription, C::ViewSelectAll, C::ViewInvertSelection},
                              {C::ViewList, C::ViewSortSize}));
}

TEST_F(BrowserTest, TheTreeMenuOpensPropertiesOfTheDiskOrTheEntryOnce)
{
    auto b = open(1, true);
    DiskFolders::DiskContents& c = b->browser().contents();
    // Properties is chosen for the first two menus and nothing for the third, so three menus are
    // recorded but two property windows.
    choose<DiskBrowserWindow>(cmd(CommandId::TreeProperties));
    c.treeMouseDown(true);
    c.treeMouseUp(true, true); // on the root, selected
    // Moves the selection without a click; the next menu then belongs to the archive z.zip and
    // gains Execute, which the root's menu lacks.
    c.tree().select("ID4");
    c.treeMouseDown(true);
    c.treeMouseUp(true, true);
    choose<DiskBrowserWindow>(0);
    c.treeMouseDown(true);
    c.treeMouseUp(true, true);
    EXPECT_EQ(shown, QStringList({browseMenuItems({C::TreeOpenInExplorer, C::TreeProperties}, {}),
                                  browseMenuItems({C::TreeExecute, C::TreeOpenInExplorer, C::TreeProperties}, {}),
                                  browseMenuItems({C::TreeExecute, C::TreeOpenInExplorer, C::TreeProperties}, {})}));
    // The root stands for the disk and is shown as disk 1. Node ID4 is a folder key, and its
    // catalog entry is 12, so the entry's number appears here and not the 4.
    EXPECT_EQ(properties.shown, QStringList({"disk 1", "entries 12"}));
}

TEST_F(BrowserTest, SortingInTheBrowserLeavesTheMainWindowsList)
{
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("MainWindow"));
    Lists::MainLists lists(&mainWindow);
    // Declared after mainWindow and lists, so it is destroyed first: it is a child of the one and
    // refers to the other.
    DiskContentsPane pane(lists, &mainWindow);
    window.pane = &pane.contents();
    // Set before the browser opens, because the browser takes over key 2 and order 1 as its
    // starting sort. Sorting by name there must then leave this list at 2 and 1.
    lists.fileModel().setSortState(2, 1);
    auto b = open(1, true);
    EXPECT_EQ(b->browser().fileList().sortKey(), 2);
    EXPECT_EQ(b->browser().fileList().sortOrder(), 1);
    b->browser().execute(cmd(CommandId::ViewSortName));
    EXPECT_EQ(lists.fileModel().sortKey(), 2);
    EXPECT_EQ(lists.fileModel().sortOrder(), 1);
}

// The folder tree's node for key, in the view's coordinates.
QPoint nodeCenter(QTreeView* view, const DiskFolders::FolderTreeModel& tree, const char* key)
{
    // The node's parents must be expanded. For an index the view does not lay out, visualRect() is
    // empty and a click on its centre would miss.
    return view->visualRect(tree.indexOf(QString::fromLatin1(key))).center();
}

TEST_F(BrowserTest, TheKeysThatMoveThroughTheTreeListTheFolderReached)
{
    auto b = open(1, true);
    b->activateWindow();
    // Without an active window there is no focus widget, and the check after the click could not
    // succeed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.get()));
    QTreeView* view = b->treeView();
    const DiskFolders::FolderTreeModel& tree = b->browser().contents().tree();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, nodeCenter(view, tree, "ID1"));
    ASSERT_EQ(QApplication::focusWidget(), view);
    // The root is expanded, so Down goes to its first child. Folders come first by name, which
    // makes that "a", ID3.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(tree.selectedKey(), "ID3");
    EXPECT_EQ(listedNames(b->browser().fileList()), "deep it's [x] x.txt");
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(b->browser().contents().shownFolder(), tree.selectedKey());
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(b->browser().contents().shownFolder(), "ID1");
    EXPECT_EQ(b->browser().fileList().rowCount(), 6);
}

TEST_F(BrowserTest, AfterARightClickOnTheFolderTreeTheKeysStillListTheFolderReached)
{
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("MainWindow"));
    Lists::MainLists lists(&mainWindow);
    // On the heap and deleted at the end of the test: lists is destroyed before mainWindow, so a
    // pane left to its parent would outlive the lists it refers to.
    auto* pane = new DiskContentsPane(lists, &mainWindow);
    window.pane = &pane->contents();
    mainWindow.resize(800, 500);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    DiskFolders::DiskContents& c = pane->contents();
    c.PreFillTree("ID1");
    QTreeView* view = pane->treeView();
    const DiskFolders::FolderTreeModel& tree = c.tree();

    // The right click shows the menu, which is closed without a choice; the root stays selected.
    choose<DiskContentsPane>(0);
    const QPoint b = nodeCenter(view, tree, "ID2");
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, b);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, b);
    // Lets queued events run before the menu is counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 1);
    ASSERT_EQ(tree.selectedKey(), "ID1");
    view->setFocus();
    // Down must start from the selected root and reach ID3. If the right click had left the view's
    // current node on ID2, the key would go on to the next child, c.zip with ID5.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(tree.selectedKey(), "ID3");
    EXPECT_EQ(c.shownFolder(), "ID3");
    EXPECT_EQ(listedNames(lists.fileModel()), "deep it's [x] x.txt");
    delete pane;
}

TEST_F(BrowserTest, TheMainWindowsPaneShowsTheDiskAndItsMenus)
{
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("MainWindow"));
    Lists::MainLists lists(&mainWindow);
    auto* pane = new DiskContentsPane(lists, &mainWindow);
    window.pane = &pane->contents();
    QStringList titles;
    // The lambda writes to a local list, which is declared before the connection and still exists
    // when the pane is deleted below.
    QObject::connect(pane, &DiskContentsPane::titleChanged, [&](const QString& t) { titles << t; });
    mainWindow.resize(800, 500);
    mainWindow.show();
    // The pane shows the file view that belongs to the lists instead of making one, and registers
    // its contents as the window behind that view.
    EXPECT_EQ(pane->fileView(), lists.fileView());
    EXPECT_EQ(&lists.contentsWindow(), static_cast<Lists::FileListWindow*>(&pane->contents()));

    DiskFolders::DiskContents& c = pane->contents();
    // Here ID2 is a row of the disk list, the audio CD, not the folder node of the same key. Going
    // on to disk 1 must bring the hidden tree back.
    c.PreFillTree("ID2");
    EXPECT_FALSE(pane->treeView()->isVisible());
    c.PreFillTree("ID1");
    EXPECT_TRUE(pane->treeView()->isVisible());
    EXPECT_EQ(titles, QStringList({"Album", lngDiskContents}));
    EXPECT_EQ(lists.fileModel().rowCount(), 6);

    choose<DiskContentsPane>(0);
    // For the same argument the main window's menu has two commands more than the browser's:
    // Search folder and Rename.
    pane->popupFileList(2);
    // The flag marks the root, whose menu has neither Execute nor Rename; the node after it has
    // both.
    pane->popupFolderTree("1", true);
    pane->popupFolderTree("2", false);
    EXPECT_EQ(shown,
              QStringList(
                  {browseMenuItems({C::ViewOpenInExplorer, C::ViewLargeIcons, C::ViewSmallIcons, C::ViewList,
                                    C::ViewDetails, C::ViewSortTrack, C::ViewSortName, C::ViewSortSize, C::ViewSortType,
                                    C::ViewSortModified, C::ViewSortComment, C::ViewSortDescription, C::ViewSelectAll,
                                    C::ViewInvertSelection, C::ViewSearchFolder, C::ViewRename, C::ViewProperties},
                                   {C::ViewDetails, C::ViewSortTrack}),
                   browseMenuItems({C::TreeOpenInExplorer, C::TreeSearch, C::TreeProperties}, {}),
                   browseMenuItems(
                       {C::TreeExecute, C::TreeOpenInExplorer, C::TreeSearch, C::TreeRename, C::TreeProperties}, {})}));
    // The view commands reach the pane's list through the main window's lists.
    choose<DiskContentsPane>(cmd(CommandId::ViewLargeIcons));
    pane->popupFileList(0);
    EXPECT_EQ(lists.fileView()->viewMode(), 0);
    delete pane;
    EXPECT_NE(&lists.contentsWindow(), nullptr);
}

// The catalog refuses the new name (it was made read-only while the editor was open): Enter
// in the list's editor leaves the row and the catalog as they were, and the failure is
// reported.
TEST_F(BrowserTest, ARenameTheCatalogRefusesChangesNothingAndIsReported)
{
    // Takes the report's text at the moment it is presented and shows no window that would hold up
    // the test.
    ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
    PaneOnScreen main(window);
    main.pane->contents().PreFillTree("ID1");
    QTreeView* view = main.files();
    // The click makes entry 14 the current row and gives the list the focus, which F2 needs to
    // open the editor on that row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, main.rowOf(14));
    QApplication::processEvents();
    QTest::keyClick(view, Qt::Key_F2);
    // The editor is reached through the focus. The check after it stops the test if the focus is
    // elsewhere, before a null pointer is used or keys go to another field.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && view->isAncestorOf(editor));
    EXPECT_EQ(editor->text(), "readme.txt");

    ReadOnlyMode = true;
    ApplyReadOnlyMode();
    // Selects the old name so that the typed text replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("new.txt"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    const Lists::FileListModel& list = main.lists->fileModel();
    // The row is found by its key, so the check does not depend on the name or the sort.
    EXPECT_EQ(list.row(list.rowOf(QStringLiteral("ID14P0"))).name, "readme.txt");
    EXPECT_EQ(element(14), QVariantList({"readme.txt", QVariant(), false}));
    ASSERT_EQ(reports.size(), 1);
    // The text is matched up to the first argument, so what follows it in the report is left open.
    EXPECT_TRUE(reports[0].contains("MainWindow.listNameEdited(Cancel=0")) << reports[0].toStdString();
    // The mode is global, so it is switched back and applied again for the tests that follow.
    ReadOnlyMode = false;
    ApplyReadOnlyMode();
}

// Open and Show folder of the file list's menu act only on an entry whose name on the medium
// is one name in its folder: the folder itself, its parent, a path below it or a name with a
// NUL character is not found, and nothing is opened.
TEST_F(BrowserTest, OpenFromTheFileListFollowsOnlyAPlainName)
{
    QTemporaryDir media;
    ASSERT_TRUE(media.isValid());
    ASSERT_TRUE(QDir(media.path()).mkpath(QStringLiteral("b")));
    // b/c really exists, so a name read as a path below the folder could lead to a file. A refusal
    // then comes from the form of the name, not from a missing file.
    for (const char* name : {"b/c", "notes.txt"}) {
        QFile f(media.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A stick on the volume of the test's folder, its entries in its root folder.
    addDisk(4, QStringLiteral("Stick"), 6, 0, 0, false);
    exec(QStringLiteral("UPDATE CDs SET DriveRoot = NULL, Drive_Folder = ? WHERE IDCD = 4"),
         {QVariant(media.path() + u'/')});
    addPath(80, 4, media.path() + u'/');
    const QString plain = QStringLiteral("notes.txt");
    const QStringList names = namesOfNoOneEntry() << plain;
    // Entries are numbered from 80 in the order of names, and the loop that opens them counts the
    // same way. The folder they lie in is also 80, but that is a folder's number, not an entry's.
    qint32 id = 80;
    for (const QString& name : names)
        addEntry(id++, 80, name, 0, false);
    PaneOnScreen main(window);
    // ID4 is the row of disk 4 in the disk list, not the archive node with that key in disk 1's
    // tree.
    main.pane->contents().PreFillTree("ID4");
    // Every entry is listed, whatever its name; the name matters when it is to be opened.
    ASSERT_EQ(main.lists->fileModel().rowCount(), names.size());

    id = 80;
    for (const QString& name : names) {
        SCOPED_TRACE(traced(name));
        const QPoint row = main.rowOf(id++);
        // A new opener and cleared prompts for each name, so that calls and messages of the name
        // before are not counted again.
        FakeOpener opener;
        prompts.clear();
        // Each command gets its own right click, since a menu closes after one choice. No hook is
        // installed here, so the real popup is used.
        for (const qint32 command : {cmd(CommandId::ViewExecute), cmd(CommandId::ViewOpenInExplorer)})
            UserActions::choosePopupItems(
                [&] { QTest::mouseClick(main.files()->viewport(), Qt::RightButton, {}, row); }, {command});
        if (name != plain) {
            // The same message twice, once for each of the two commands.
            EXPECT_EQ(prompts.texts(), QStringList(2, lngSpecifiedFileNotFound));
            EXPECT_TRUE(opener.staysUnused()) << opener.calls(0, 0).value(0).join(u' ').toStdString();
            continue;
        }
        // Open opens the file, Show folder the stick's folder (two openers, started one after
        // the other, may record their calls in either order).
        EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'/').toStdString();
        QStringList opened;
        // The opener receives a URL. It is turned back into a local path, and cleanPath() drops a
        // closing slash, so the folder equals media.path().
        for (const QStringList& call : opener.calls(2))
            opened << QDir::cleanPath(QUrl(call.value(0)).toLocalFile());
        // Sorting makes the order of the two calls irrelevant; the folder's path is the beginning
        // of the file's and so comes first.
        opened.sort();
        EXPECT_EQ(opened, (QStringList{media.path(), media.filePath(plain)}));
    }
}

} // namespace
