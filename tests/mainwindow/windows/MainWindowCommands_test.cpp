// The main window's command bars on a real window: the menus and toolbars as built, commands
// run by identifier (a hidden or disabled one does nothing), the add mode across windows, the
// bar switches and their preferences, and the rules shown on the controls.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "browse/windows/DiskContentsPane.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "core/UserSettings.h"
#include "lists/DiskListModel.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/ListHeader.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/CommandTable.h"
#include "mainwindow/MainWindowSettings.h"
#include "mainwindow/windows/MainWindow.h"
#include "mainwindow/windows/PaneClosedNotice.h"
#include "state/CatalogState.h"
#include "state/ViewState.h"
#include "support/QStringPrinting.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCatalog.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/RealWindowLayers.h"
#include "support/windows/UserActions.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

class MainWindowCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ErrorHandling::resetState();
        UserSettings::IniPreferences();
    }
    void TearDown() override
    {
        Program::Closing();
        CatalogPath.clear();
        IsNotConnected = false;
        ViewState::CurrentTreeMode.clear();
        ViewState::CurrentDType.clear();
        ViewState::CurrentNodeKey.clear();
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }

    // A catalog of three disks: a CD, a hard disk and a scanned folder, the CD on loan.
    void openCatalog()
    {
        CatalogPath = dir.filePath(QStringLiteral("films.tnwc"));
        ASSERT_EQ(CatalogMaintenance::CreateDB(CatalogPath, false), 1);
        TestCatalog::addDisks(CatalogDatabase, 1, 3, 0);
        for (const char* sql : {"UPDATE CDs SET DriveType = 'CDROM', IsFolder = 0, IDB = 1 WHERE IDCD = 1",
                                "UPDATE CDs SET DriveType = 'FIXED', IsFolder = 0, IDB = -1 WHERE IDCD = 2",
                                "UPDATE CDs SET DriveType = 'FIXED', IsFolder = -1, IDB = -1 WHERE IDCD = 3"})
            CatalogDatabase.execute(QString::fromLatin1(sql));
        IsNotConnected = false;
    }

    // The captions of the menu bar without the marks of their access keys.
    static QStringList menuBarCaptions(MainWindow& w)
    {
        QStringList out;
        for (QAction* a : w.menuBar()->actions()) {
            if (a->isVisible() && !a->isSeparator())
                out << a->iconText();
        }
        return out;
    }
    static QStringList shownButtons(QToolBar* bar)
    {
        QStringList out;
        for (QAction* a : bar->actions()) {
            if (a->isVisible() && !a->isSeparator())
                out << a->objectName();
        }
        return out;
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(MainWindowCommands, TheBarsAsBuiltShowSixMenusAndOnlyAllDiskTypes)
{
    MainWindow w;
    EXPECT_EQ(menuBarCaptions(w), (QStringList{lngFile, lngCategories, lngDisks, lngView, lngTools, lngHelp}));
    EXPECT_EQ(shownButtons(w.ToolBar2), QStringList{QStringLiteral("cmd10402")});
    EXPECT_EQ(shownButtons(w.Toolbar1),
              (QStringList{QStringLiteral("cmd10499"), QStringLiteral("cmd10425"), QStringLiteral("cmd10401")}));
    // Until the recent list holds a catalog, the submenu shows only "Clear list".
    QStringList recent;
    for (QAction* a : w.commandMenu(cmd(CommandId::FileRecentMenu))->actions()) {
        if (a->isVisible() && !a->isSeparator())
            recent << a->iconText();
    }
    EXPECT_EQ(recent, QStringList{lngClearList});
    // "Loan" of the Disks menu and "Sort by" of the file list's menu take their own texts.
    EXPECT_EQ(w.commandAction(cmd(CommandId::DiskLoan))->iconText(), lngLoanMenu);
    EXPECT_EQ(w.commandAction(cmd(CommandId::ViewSortMenu))->iconText(), lngSortByViewMenu);
    // The function keys.
    EXPECT_EQ(w.commandAction(cmd(CommandId::HelpContents))->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(w.commandAction(cmd(CommandId::ToolsSearch))->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(w.commandAction(cmd(CommandId::ViewRefresh))->shortcut(), QKeySequence(Qt::Key_F5));
    // A change of an action reaches its control wherever it is placed.
    w.setCommandEnabled(cmd(CommandId::CategoryDelete), false);
    EXPECT_FALSE(w.commandAction(cmd(CommandId::CategoryDelete))->isEnabled());
    w.setCommandVisible(cmd(CommandId::TbCdRom), true);
    EXPECT_EQ(shownButtons(w.ToolBar2), (QStringList{QStringLiteral("cmd10402"), QStringLiteral("cmd10406")}));
}

// Every menu as built (the menus of the menu bar and their submenus, the add button's drop-down,
// the two context popups, the tray menu, the lists' column menus) and every toolbar draws a line
// where the command table begins a group, and nowhere else: never before the first item, also
// when that is the toolbar list, which takes the place of the table's placeholder.
TEST_F(MainWindowCommands, EveryMenuAndToolbarDrawsTheGroupLinesOfTheCommandTable)
{
    MainWindow w;
    // What a bar holds, in order: the command of each item, "|" for a line and "toolbar" for an
    // entry of the toolbar list.
    const auto built = [](const QWidget* bar) {
        QStringList items;
        for (const QAction* a : bar->actions()) {
            const QVariant command = a->property("commandId").isValid() ? a->property("commandId") : a->data();
            items << (a->isSeparator()    ? QStringLiteral("|")
                      : command.isValid() ? QString::number(command.toInt())
                                          : QStringLiteral("toolbar"));
        }
        return items;
    };
    // What the table gives for the items of a popup (parent), or of a bar's top level.
    const auto table = [](qint32 parent, CommandBar bar) {
        QStringList items;
        for (const CommandRow& row : MainCommandTable()) {
            if (row.parent != parent || row.bar != bar)
                continue;
            if (row.beginGroup && !items.isEmpty())
                items << QStringLiteral("|");
            if (row.id == cmd(CommandId::ToolbarList))
                items << QStringLiteral("toolbar") << QStringLiteral("toolbar") << QStringLiteral("toolbar");
            else
                items << QString::number(row.id);
        }
        return items;
    };
    int menus = 0;
    for (const CommandRow& row : MainCommandTable()) {
        if (row.type != ControlType::Popup && row.type != ControlType::SplitButton)
            continue;
        SCOPED_TRACE(row.id);
        const QMenu* menu = w.commandMenu(row.id);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(built(menu).join(u' '), table(row.id, row.bar).join(u' '));
        ++menus;
    }
    EXPECT_EQ(menus, 16);
    // The Toolbars submenu as the user reads it.
    EXPECT_EQ(built(w.commandMenu(cmd(CommandId::ViewToolbarsMenu))).join(u' '),
              QStringLiteral("toolbar toolbar toolbar | %1 %2 %3 | %4")
                  .arg(cmd(CommandId::ViewToolTips))
                  .arg(cmd(CommandId::ViewLargeToolbarIcons))
                  .arg(cmd(CommandId::ViewLockToolbars))
                  .arg(cmd(CommandId::ViewRestoreToolbars)));
    for (const auto& [bar, toolbar] :
         {std::pair{CommandBar::Toolbar1, w.Toolbar1}, std::pair{CommandBar::ToolBar2, w.ToolBar2},
          std::pair{CommandBar::ToolBar3, w.ToolBar3}}) {
        SCOPED_TRACE(toolbar->objectName().toStdString());
        EXPECT_EQ(built(toolbar).join(u' '), table(0, bar).join(u' '));
    }
    // The tray menu, made as the icon's right click makes it.
    Q_EMIT w.trayIcon()->activated(QSystemTrayIcon::Context);
    auto* tray = w.findChild<QMenu*>(QStringLiteral("PopupTray"));
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(built(tray).join(u' '), table(0, CommandBar::TrayMenu).join(u' '));
    tray->close();
    // The column menus of the two lists, whose columns come in the order they are shown: each
    // command with whether a line comes before it.
    const auto lines = [](const QStringList& items) {
        QMap<QString, bool> after;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i] != QLatin1String("|"))
                after.insert(items[i], i > 0 && items[i - 1] == QLatin1String("|"));
        }
        return after;
    };
    for (const auto& [bar, header] : {std::pair{CommandBar::FileHeaderMenu, w.lists()->fileView()->columns()},
                                      std::pair{CommandBar::DiskHeaderMenu, w.lists()->diskView()->columns()}}) {
        const std::unique_ptr<QMenu> menu(header->columnMenu(&w));
        EXPECT_EQ(lines(built(menu.get())), lines(table(0, bar)));
    }
}

TEST_F(MainWindowCommands, ADisabledOrHiddenCommandDoesNotRunAndAnEnabledOneDoes)
{
    MainWindow w;
    const bool locked = LockToolbarPref;
    w.setCommandEnabled(cmd(CommandId::ViewLockToolbars), false);
    w.executeCommand(cmd(CommandId::ViewLockToolbars));
    EXPECT_EQ(LockToolbarPref, locked);
    EXPECT_TRUE(SettingsStore::read(SettingsStore::Section::PreferencesNew, QStringLiteral("LockToolbar")).isEmpty());

    w.setCommandEnabled(cmd(CommandId::ViewLockToolbars), true);
    w.executeCommand(cmd(CommandId::ViewLockToolbars));
    EXPECT_EQ(LockToolbarPref, !locked);
    EXPECT_EQ(w.commandChecked(cmd(CommandId::ViewLockToolbars)), !locked);
    EXPECT_EQ(w.Toolbar1->isMovable(), locked);
    EXPECT_EQ(SettingsStore::read(SettingsStore::Section::PreferencesNew, QStringLiteral("LockToolbar")),
              locked ? QStringLiteral("0") : QStringLiteral("1"));

    // Triggering the control itself goes through the same rules: the program sets the check.
    w.commandAction(cmd(CommandId::ViewStatusBar))->trigger();
    EXPECT_FALSE(ShowStatusbarPref);
    EXPECT_FALSE(w.commandAction(cmd(CommandId::ViewStatusBar))->isChecked());
    // A hidden drive-type button and an unknown identifier do nothing.
    w.executeCommand(cmd(CommandId::TbCdRom));
    w.executeCommand(cmd(CommandId::ToolbarList));
    w.executeCommand(4242);
    EXPECT_FALSE(w.commandChecked(cmd(CommandId::TbCdRom)));
}

TEST_F(MainWindowCommands, RestoreDefaultsPutsTheToolbarsBackAndLeavesThePanesWhereTheyWere)
{
    MainWindow w;
    w.resize(1000, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto paneRects = [&w] {
        QList<QRect> out;
        for (int id = 1; id <= 3; ++id)
            out << w.pane(id)->geometry();
        return out;
    };
    // Where the panes are, to a pixel or two (a toolbar moving about may round a share anew).
    const auto samePlaces = [](const QList<QRect>& a, const QList<QRect>& b) {
        for (qsizetype i = 0; i < a.size(); ++i) {
            const QPoint d1 = a[i].topLeft() - b[i].topLeft();
            const QPoint d2 = a[i].bottomRight() - b[i].bottomRight();
            if (d1.manhattanLength() > 2 || d2.manhattanLength() > 2)
                return false;
        }
        return a.size() == b.size();
    };
    const QList<QRect> panes = paneRects();
    // The tree beside the disk list, both above the disk contents.
    ASSERT_LT(panes[0].right(), panes[1].left());
    ASSERT_LT(panes[0].bottom(), panes[2].top());

    // The user switches tool tips and large icons off, locks the bars, hides "Disk types" with
    // the toolbar list and has moved "Main" to the left edge.
    UserActions::chooseFromMenus(
        &w, {cmd(CommandId::ViewMenu), cmd(CommandId::ViewToolbarsMenu), cmd(CommandId::ViewToolTips)});
    UserActions::chooseFromMenus(
        &w, {cmd(CommandId::ViewMenu), cmd(CommandId::ViewToolbarsMenu), cmd(CommandId::ViewLargeToolbarIcons)});
    if (!LockToolbarPref)
        UserActions::chooseFromMenus(
            &w, {cmd(CommandId::ViewMenu), cmd(CommandId::ViewToolbarsMenu), cmd(CommandId::ViewLockToolbars)});
    ASSERT_TRUE(LockToolbarPref);
    UserActions::chooseFromMenus(&w, {cmd(CommandId::ViewMenu), cmd(CommandId::ViewToolbarsMenu)});
    QMenu* toolbars = w.commandMenu(cmd(CommandId::ViewToolbarsMenu));
    QTest::mouseClick(toolbars, Qt::LeftButton, {}, toolbars->actionGeometry(w.ToolBar2->toggleViewAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.ToolBar2->isHidden(); }));
    w.addToolBar(Qt::LeftToolBarArea, w.ToolBar3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paneRects() != panes; }));

    UserActions::chooseFromMenus(
        &w, {cmd(CommandId::ViewMenu), cmd(CommandId::ViewToolbarsMenu), cmd(CommandId::ViewRestoreToolbars)});
    QApplication::processEvents();
    EXPECT_TRUE(ShowToolTipPref);
    EXPECT_TRUE(ShowLargeIconsPref);
    EXPECT_FALSE(LockToolbarPref);
    EXPECT_TRUE(w.commandChecked(cmd(CommandId::ViewToolTips)));
    EXPECT_TRUE(w.commandChecked(cmd(CommandId::ViewLargeToolbarIcons)));
    EXPECT_FALSE(w.commandChecked(cmd(CommandId::ViewLockToolbars)));
    EXPECT_EQ(w.ToolBar3->iconSize(), QSize(32, 32));
    // One row at the top, in their order, movable again.
    for (QToolBar* bar : {w.Toolbar1, w.ToolBar2, w.ToolBar3}) {
        EXPECT_TRUE(bar->isVisible()) << bar->objectName().toStdString();
        EXPECT_TRUE(bar->isMovable()) << bar->objectName().toStdString();
        EXPECT_EQ(w.toolBarArea(bar), Qt::TopToolBarArea) << bar->objectName().toStdString();
        EXPECT_EQ(bar->y(), w.Toolbar1->y()) << bar->objectName().toStdString();
    }
    EXPECT_LT(w.Toolbar1->x(), w.ToolBar2->x());
    EXPECT_LT(w.ToolBar2->x(), w.ToolBar3->x());
    // The panes are where they were, all three of them.
    EXPECT_TRUE(samePlaces(paneRects(), panes));

    // The panes' defaults: every pane shown where it was and its preference stored as "1".
    UserActions::chooseFromMenus(
        &w, {cmd(CommandId::ViewMenu), cmd(CommandId::ViewPanesMenu), cmd(CommandId::ViewPaneDisks)});
    EXPECT_FALSE(PaneDisksPref);
    EXPECT_EQ(SettingsStore::read(SettingsStore::Section::PreferencesNew, QStringLiteral("PaneDisks")),
              QStringLiteral("0"));
    UserActions::chooseFromMenus(
        &w, {cmd(CommandId::ViewMenu), cmd(CommandId::ViewPanesMenu), cmd(CommandId::ViewRestorePanes)});
    QApplication::processEvents();
    for (const char* key : {"PaneCategories", "PaneDisks", "PaneDiskContents"})
        EXPECT_EQ(SettingsStore::read(SettingsStore::Section::PreferencesNew, QString::fromLatin1(key)),
                  QStringLiteral("1"))
            << key;
    EXPECT_TRUE(w.commandChecked(cmd(CommandId::ViewPaneDisks)));
    EXPECT_TRUE(samePlaces(paneRects(), panes));
}

TEST_F(MainWindowCommands, TheAddModeIsKeptAndShownByTheNextWindow)
{
    {
        MainWindow w;
        EXPECT_EQ(w.commandAction(cmd(CommandId::TbAdd))->text(), lngScanDisk);
        w.executeCommand(cmd(CommandId::TbAddManually));
        EXPECT_EQ(w.commandParameter(cmd(CommandId::TbAdd)), QStringLiteral("Manually"));
        EXPECT_EQ(w.commandAction(cmd(CommandId::TbAdd))->text(), lngAddDiskManually);
    }
    EXPECT_EQ(MainWindowSettings::AddMode.read(), QStringLiteral("Manually"));
    MainWindow again;
    EXPECT_EQ(again.commandParameter(cmd(CommandId::TbAdd)), QStringLiteral("Manually"));
    EXPECT_EQ(again.commandAction(cmd(CommandId::TbAdd))->text(), lngAddDiskManually);
    again.executeCommand(cmd(CommandId::TbAddScan));
    EXPECT_EQ(again.commandAction(cmd(CommandId::TbAdd))->text(), lngScanDisk);
}

TEST_F(MainWindowCommands, TheViewStateFiltersTheDiskListAndTheRulesFollowTheSelection)
{
    openCatalog();
    MainWindow w;
    ConnectionState::NotConnected(false);
    w.IniToolBar2();
    w.MenuUpdate();
    // Buttons for the drive types present: CD, hard disk and folder.
    EXPECT_EQ(shownButtons(w.ToolBar2), (QStringList{QStringLiteral("cmd10402"), QStringLiteral("cmd10404"),
                                                     QStringLiteral("cmd10406"), QStringLiteral("cmd10409")}));
    EXPECT_TRUE(w.commandAction(cmd(CommandId::ViewCdRom))->isVisible());
    EXPECT_FALSE(w.commandAction(cmd(CommandId::ViewFloppy))->isVisible());
    EXPECT_EQ(w.diskRowCount(), 3);

    // Selecting the lent CD enables Loan and Returned; the hard disk only Loan.
    Lists::DiskListModel& list = *w.diskList();
    list.select(QStringLiteral("ID1"));
    w.MenuNoBorrow();
    w.MenuUpdate();
    EXPECT_TRUE(w.commandAction(cmd(CommandId::DiskLoan))->isEnabled());
    EXPECT_TRUE(w.commandAction(cmd(CommandId::DiskReturned))->isEnabled());
    list.select(QStringLiteral("ID2"));
    w.MenuNoBorrow();
    EXPECT_FALSE(w.commandAction(cmd(CommandId::DiskReturned))->isEnabled());

    // The CD filter keeps a selected CD and drops the others; the View menu follows.
    list.select(QStringLiteral("ID1"));
    w.executeCommand(cmd(CommandId::TbCdRom));
    EXPECT_EQ(ViewState::CurrentDType, QStringLiteral("CDROM"));
    EXPECT_EQ(w.diskRowCount(), 1);
    EXPECT_EQ(list.selectedKey(), QStringLiteral("ID1"));
    EXPECT_TRUE(w.commandAction(cmd(CommandId::ViewCdRom))->isChecked());
    EXPECT_FALSE(w.commandAction(cmd(CommandId::ViewAllTypes))->isChecked());
    // From the View menu to the folders: the CD is not kept.
    w.executeCommand(cmd(CommandId::ViewFolder));
    EXPECT_EQ(w.diskRowCount(), 1);
    EXPECT_TRUE(list.selectedKey().isEmpty());
    EXPECT_TRUE(w.commandChecked(cmd(CommandId::TbFolder)));
    EXPECT_FALSE(w.commandAction(cmd(CommandId::DiskDelete))->isEnabled());

    // Contacts list only the lent disks.
    w.executeCommand(cmd(CommandId::ViewAllTypes));
    EXPECT_EQ(w.diskRowCount(), 3);
    w.executeCommand(cmd(CommandId::TbContacts));
    EXPECT_EQ(ViewState::CurrentTreeMode, QStringLiteral("Borrows"));
    EXPECT_EQ(w.commandAction(cmd(CommandId::CategoriesMenu))->iconText(), lngContacts);
    EXPECT_EQ(w.commandAction(cmd(CommandId::CategorySearch))->iconText(), lngSearchThisContact);
    EXPECT_TRUE(w.commandAction(cmd(CommandId::ViewContacts))->isChecked());

    // Read-only: the editing commands go, Properties stays.
    ReadOnlyMode = true;
    w.executeCommand(cmd(CommandId::TbCategories));
    list.select(QStringLiteral("ID2"));
    w.MenuUpdate();
    EXPECT_FALSE(w.commandAction(cmd(CommandId::DiskDelete))->isEnabled());
    EXPECT_FALSE(w.commandAction(cmd(CommandId::TbDelete))->isEnabled());
    EXPECT_FALSE(w.commandAction(cmd(CommandId::DiskScan))->isEnabled());
    EXPECT_TRUE(w.commandAction(cmd(CommandId::DiskProperties))->isEnabled());
    ReadOnlyMode = false;
}

TEST_F(MainWindowCommands, APaneClosedByItsOwnButtonUnchecksItsCommandAndTellsHowToGetItBack)
{
    MainWindow w;
    w.show();
    for (int command :
         {cmd(CommandId::ViewPaneCategories), cmd(CommandId::ViewPaneDisks), cmd(CommandId::ViewPaneContents)})
        ASSERT_TRUE(w.commandChecked(command)) << command;
    MainWindowSettings::DontShowAgain1.write(QStringLiteral("0"));
    MainWindowSettings::DontShowAgain2.write(QStringLiteral("0"));

    // Closes a pane with its button and returns the notice's text ("" when none showed). The
    // window answers the close from the event loop, after the pane has gone.
    const auto closePane = [&w](int id) {
        QString shown;
        const QStringList windows = ModalWindows::whileRunning(
            [&] {
                w.pane(id)->close();
                QCoreApplication::sendPostedEvents();
            },
            [&shown](QWidget* window) {
                if (auto* notice = qobject_cast<PaneClosedNotice*>(window))
                    shown = notice->Label1->text();
                ModalWindows::pressEscape(window);
            });
        EXPECT_EQ(windows, shown.isEmpty() ? QStringList() : QStringList{QStringLiteral("PaneClosedNotice")});
        return shown;
    };

    const struct {
        int pane;
        const char* dontShowAgain1;
        const char* pref;
        QString notice;
    } cases[] = {
        {2, "0", "PaneDisks", lngPaneClosedHint},
        {1, "1", "PaneCategories", QString()},
        {3, "1", "PaneDiskContents", lngRestorePanesHint}, // the last one: the other flag guards it
    };
    for (const auto& c : cases) {
        MainWindowSettings::DontShowAgain1.write(QString::fromLatin1(c.dontShowAgain1));
        EXPECT_EQ(closePane(c.pane), c.notice) << c.pref;
        EXPECT_FALSE(w.commandChecked(cmd(CommandId::ViewPaneCategories) + c.pane - 1)) << c.pref;
        EXPECT_EQ(SettingsStore::read(SettingsStore::Section::PreferencesNew, QString::fromLatin1(c.pref)),
                  QStringLiteral("0"));
    }

    // Opening and hiding panes through the menu is no close by the user: no notice, no toggle back.
    w.executeCommand(cmd(CommandId::ViewRestorePanes));
    w.executeCommand(cmd(CommandId::ViewPaneDisks));
    QTest::qWait(50);
    EXPECT_FALSE(w.commandChecked(cmd(CommandId::ViewPaneDisks)));
    EXPECT_FALSE(w.pane(2)->isVisible());
}

TEST_F(MainWindowCommands, TheDeleteKeyDeletesTheDiskOnlyFromTheFocusedDiskListAndNeverReadOnly)
{
    openCatalog();
    MainWindow w;
    ConnectionState::NotConnected(false);
    w.IniToolBar2();
    w.MenuUpdate();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QWidget* const diskView = w.lists()->diskView();
    const struct {
        const char* name;
        QWidget* focus;
        bool readOnly;
        Qt::KeyboardModifiers modifiers;
        bool deleted;
    } cases[] = {
        {"read-only", diskView, true, Qt::NoModifier, false},
        {"file list", w.diskContentsPane()->fileView(), false, Qt::ShiftModifier, false},
        {"folder tree", w.diskContentsPane()->treeView(), false, Qt::ShiftModifier, false},
        {"disk list", diskView, false, Qt::ShiftModifier, true},
    };
    DeleteDiskWarningPref = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        prompts.answerNext(Prompts::Answer::Yes);
        w.diskList()->select(QStringLiteral("ID2"));
        ReadOnlyMode = c.readOnly;
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key_Delete, c.modifiers);
        ReadOnlyMode = false;
        // The question names the disk it deletes.
        EXPECT_EQ(prompts.texts(),
                  c.deleted ? QStringList{lngConfirmDeleteDisk + QStringLiteral("\n\nDisk 2")} : QStringList{});
        EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT COUNT(*) FROM CDs WHERE IDCD = 2")).toInt(),
                  c.deleted ? 0 : 1);
    }
    DeleteDiskWarningPref = false;
}

namespace {

// The access key of an action's text ("&File": F); none when the text has no single "&".
QKeySequence accessKey(const QAction* a)
{
    return QKeySequence::mnemonic(a->text());
}

// The visible commands of a menu and of its submenus, with the menu that shows each.
void visibleItems(QMenu* menu, QList<std::pair<QMenu*, QAction*>>& out)
{
    for (QAction* a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        out << std::pair{menu, a};
        if (a->menu())
            visibleItems(a->menu(), out);
    }
}

} // namespace

TEST_F(MainWindowCommands, TheMenusAreReachedByAccessKeysAndTheUsualKeysRunTheirCommands)
{
    openCatalog();
    ScriptedFileDialogs files;
    RealWindowLayers layers;
    MainWindow w;
    ConnectionState::NotConnected(false);
    w.IniToolBar2();
    w.MenuUpdate();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // Every menu of the bar opens with Alt and its access key, and within each menu every
    // command has an access key of its own.
    for (QAction* title : w.menuBar()->actions()) {
        if (!title->isVisible())
            continue;
        SCOPED_TRACE(title->iconText().toStdString());
        const QKeySequence key = accessKey(title);
        ASSERT_FALSE(key.isEmpty());
        QTest::keyClick(&w, key[0].key(), Qt::AltModifier);
        EXPECT_TRUE(title->menu()->isVisible());
        QList<std::pair<QMenu*, QAction*>> items;
        visibleItems(title->menu(), items);
        QMap<QMenu*, QStringList> keysOfMenu;
        for (const auto& [menu, a] : items) {
            if (a->data().toInt() == 0)
                continue; // the toolbars' own entries
            SCOPED_TRACE(a->iconText().toStdString());
            const QKeySequence itemKey = accessKey(a);
            ASSERT_FALSE(itemKey.isEmpty());
            EXPECT_FALSE(keysOfMenu[menu].contains(itemKey.toString()));
            keysOfMenu[menu] << itemKey.toString();
        }
        QTest::keyClick(title->menu(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(title->menu()->isVisible());
    }

    // File > Open by its access keys asks for a catalog to open.
    QTest::keyClick(&w, accessKey(w.commandAction(cmd(CommandId::FileMenu)))[0].key(), Qt::AltModifier);
    QMenu* file = w.commandMenu(cmd(CommandId::FileMenu));
    ASSERT_TRUE(file->isVisible());
    QTest::keyClick(file, accessKey(w.commandAction(cmd(CommandId::FileOpen)))[0].key());
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests().back().kind, FileDialogs::Request::Kind::OpenFile);

    // The usual keys, shown beside their commands.
    EXPECT_EQ(w.commandAction(cmd(CommandId::FileOpen))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(w.commandAction(cmd(CommandId::FileNew))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(w.commandAction(cmd(CommandId::FileExit))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(w.commandAction(cmd(CommandId::ToolsSearch))->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_F)}));
    for (const qint32 id : {cmd(CommandId::CategoryRename), cmd(CommandId::ViewRename)})
        EXPECT_EQ(w.commandAction(id)->shortcut(), QKeySequence(Qt::Key_F2)) << id;
    for (const qint32 id : {cmd(CommandId::CategoryDelete), cmd(CommandId::DiskDelete), cmd(CommandId::DiskListDelete)})
        EXPECT_EQ(w.commandAction(id)->shortcut(), QKeySequence(Qt::Key_Delete)) << id;
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(files.requests().size(), 2u);
    EXPECT_EQ(files.requests().back().kind, FileDialogs::Request::Kind::OpenFile);
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(files.requests().size(), 3u);
    EXPECT_EQ(files.requests().back().kind, FileDialogs::Request::Kind::SaveFile);
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F, Qt::ControlModifier}, std::pair{Qt::Key_F3, Qt::NoModifier}}) {
        // The main window is active again once the search window has closed.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        const QStringList shown =
            ModalWindows::whileRunning([&] { QTest::keyClick(&w, key, modifiers); }, ModalWindows::pressEscape);
        EXPECT_EQ(shown, QStringList{QStringLiteral("SearchWindow")})
            << QKeySequence(key | modifiers).toString().toStdString();
    }
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
}
