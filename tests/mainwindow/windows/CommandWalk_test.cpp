// One walk over every command of the assembled program: the main window as main.cpp builds it,
// with the program's window layers, on a catalog of scanned trees with categories, locations and
// a loan. Each command is chosen the way the user chooses it (menu bar, toolbar, the context
// menus of the lists, trees and column headers, the tray menu, and the menus of the search
// window and of the disk browser opened from it) and must open its window or make its visible
// change; the tables say which. The commands are read off the menus as they show, and one
// without a row fails the walk. No command may raise an error report or leave a window open.

#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "browse/windows/DiskBrowserWindow.h"
#include "browse/windows/DiskContentsPane.h"
#include "catalog/Program.h"
#include "catalog/RecentCatalogs.h"
#include "core/UserSettings.h"
#include "lists/CatTreeModel.h"
#include "lists/DiskListModel.h"
#include "lists/FileListModel.h"
#include "lists/ListColumns.h"
#include "lists/Lists.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/ListHeader.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/CommandTable.h"
#include "mainwindow/HeaderMenus.h"
#include "mainwindow/windows/MainWindow.h"
#include "search/SearchResultModel.h"
#include "search/windows/SearchWindow.h"
#include "state/CatalogState.h"
#include "state/ViewState.h"
#include "support/FakeOpener.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"
#include "trees/windows/CatTreePane.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace {

// The column-menu commands of the file list's and the disk list's columns.
qint32 walkFileColumn(Lists::FileColumn column)
{
    // HeaderMenus takes a column number one higher than the enumerator's value, so the enumerator
    // with value 0 asks for column 1. The table of steps uses the result as an ordinary command
    // id.
    return HeaderMenus::FileColumnCommand(int(column) + 1);
}
// The same shift by one as for the file list, but through the disk list's own range of commands,
// so equal column numbers in the two lists do not share a row in the table.
qint32 walkDiskColumn(Lists::DiskColumn column)
{
    return HeaderMenus::DiskColumnCommand(int(column) + 1);
}

using Aspects = QMap<QString, QString>;

// One character for either state, so flags strung together keep their positions: "10" and "01"
// differ although each holds a single 1.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// What the user sees of the main window and the program's state, by aspect; a command's
// visible change is a change of one of them.
Aspects look(MainWindow* w)
{
    // The keys are a contract with the tables below: a row "change disk list" passes only if the
    // aspect with exactly that key differs. The values are never parsed, just compared for
    // equality, so their format is free as long as different states give different text.
    Aspects a;
    a[QStringLiteral("title")] = w->windowTitle();
    // The flags after the path make a change of access count even though the same catalog stays
    // open: turning on read-only mode takes the ending from "10" to "11".
    a[QStringLiteral("catalog")] = CatalogPath + u'|' + flag(DatabaseOpen) + flag(ReadOnlyMode);
    CatTreeModel& tree = w->catTreePane()->treeModel();
    QStringList nodes;
    // Goes depth first from the empty key, whose children are the top nodes. It is a std::function
    // because a plain lambda could not call itself by name. Each node is noted as key=text in the
    // order shown, so a new node, another caption and another sort order all alter the aspect.
    const std::function<void(const QString&)> walk = [&](const QString& key) {
        for (const QString& child : tree.childKeys(key)) {
            nodes << child + u'=' + tree.indexOf(child).data().toString();
            walk(child);
        }
    };
    walk(QString());
    // The tree mode stands in front of the nodes, so switching between categories, locations and
    // contacts is a change even where two trees happen to list the same nodes.
    a[QStringLiteral("tree")] = ViewState::CurrentTreeMode + u'|' + nodes.join(u',');
    // Both the model's selection and the program's record of the current node are taken, so a
    // change of either one counts.
    a[QStringLiteral("node")] = tree.selectedKey() + u'|' + ViewState::CurrentNodeKey;
    a[QStringLiteral("drive type")] = ViewState::CurrentDType;
    Lists::DiskListModel& disks = w->lists()->diskModel();
    QStringList rows;
    for (int r = 0; r < disks.rowCount(); ++r) {
        // All columns are read, so a refresh that alters any cell is seen. The sort key and order
        // appended below make a sort command count even when the rows happen to stay in the same
        // sequence.
        for (int c = 0; c < disks.columnCount(); ++c)
            rows << disks.index(r, c).data().toString();
    }
    a[QStringLiteral("disk list")] =
        rows.join(u',') + QStringLiteral("|sort %1 %2").arg(disks.sortKey()).arg(disks.sortOrder());
    a[QStringLiteral("disk selection")] = disks.selectedKey();
    // Just column 0 is read here, but sort and view mode are part of the same aspect. That is why
    // the icon, list and details commands are expected as "change file list" in the table, as the
    // sort commands are.
    Lists::FileListModel& files = w->lists()->fileModel();
    QStringList fileRows;
    for (int r = 0; r < files.rowCount(); ++r)
        fileRows << files.index(r, 0).data().toString();
    a[QStringLiteral("file list")] = fileRows.join(u',') + QStringLiteral("|sort %1 %2|view %3")
                                                               .arg(files.sortKey())
                                                               .arg(files.sortOrder())
                                                               .arg(w->lists()->fileView()->viewMode());
    QStringList picked;
    for (const int r : files.selectedRows())
        picked << QString::number(r);
    a[QStringLiteral("file selection")] = picked.join(u',');
    a[QStringLiteral("contents")] = QString::number(w->diskContentsPane()->contents().shownDisk());
    a[QStringLiteral("panes")] =
        flag(w->pane(1)->isVisible()) + flag(w->pane(2)->isVisible()) + flag(w->pane(3)->isVisible());
    // Three facts for each bar: shown, movable and icon width. Hiding a bar, locking the bars and
    // switching to large icons therefore all come out as a change of the one aspect "toolbars".
    QString bars;
    for (QToolBar* bar : {w->Toolbar1, w->ToolBar2, w->ToolBar3})
        bars += flag(bar->isVisible()) + flag(bar->isMovable()) + QString::number(bar->iconSize().width()) + u' ';
    a[QStringLiteral("toolbars")] = bars;
    a[QStringLiteral("status bar")] = flag(w->statusBar()->isVisible());
    // Records the ids of the checked commands rather than a flag for each command, so the failure
    // text stays short. Commands without an action in the window are passed over.
    QStringList checks;
    for (const qint32 id : w->commandIds()) {
        QAction* action = w->commandAction(id);
        if (action && action->isCheckable() && action->isChecked())
            checks << QString::number(id);
    }
    a[QStringLiteral("check marks")] = checks.join(u',');
    // A hidden flag for each column of both lists, with a space after each list. Hiding a column
    // turns its flag to 1 and showing it turns it back, which is why the table can walk each
    // column command twice.
    QString hidden;
    for (Lists::ListHeader* header : {w->lists()->fileView()->columns(), w->lists()->diskView()->columns()}) {
        for (int c = 0; c < header->columnSet().count(); ++c)
            hidden += flag(header->isColumnHidden(c));
        hidden += u' ';
    }
    a[QStringLiteral("columns")] = hidden;
    // The editor of an item view is a line edit placed on the view's viewport. One that is already
    // closed may still exist there until it is deleted, so only a visible one counts as editing.
    bool editing = false;
    for (QTreeView* view : std::initializer_list<QTreeView*>{w->catTreePane(), w->diskContentsPane()->treeView(),
                                                             w->lists()->fileView()->details()}) {
        for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
            editing = editing || e->isVisible();
    }
    a[QStringLiteral("name editor")] = flag(editing);
    // The window's real visibility and the program's own flag are both kept; the tray steps below
    // set the two together and expect Restore to change this aspect.
    a[QStringLiteral("main window")] = flag(w->isVisible()) + flag(Program::MainFormVisible);
    a[QStringLiteral("recent list")] = RecentCatalogs::MRUList.join(u',');
    a[QStringLiteral("preferences")] = flag(AutoScanPref) + flag(ShowToolTipPref) + flag(ShowLargeIconsPref) +
                                       flag(LockToolbarPref) + flag(ShowStatusbarPref) + flag(Lists::SubtreeMode);
    return a;
}

QStringList changedAspects(const Aspects& before, const Aspects& after)
{
    // Walks the keys of the later snapshot. A key that the earlier one lacks compares as an empty
    // string there, and a key found only in the earlier one is not reported; both snapshots must
    // therefore come from the same function.
    QStringList out;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            out << it.key();
    }
    return out;
}

// The chain of popups from the top of a command's bar down to the command.
std::vector<qint32> chainOf(qint32 id)
{
    // Climbs from the command through its parents and inserts each at the front, so a command in a
    // submenu gives {top menu, submenu, command}. The chain includes the command itself, and an id
    // without a row in the command table gives an empty chain.
    std::vector<qint32> chain;
    for (const CommandRow* row = FindCommand(id); row; row = row->parent ? FindCommand(row->parent) : nullptr)
        chain.insert(chain.begin(), row->id);
    return chain;
}

// A right click (press and release) at a point of a view's viewport.
void rightClick(QWidget* viewport, const QPoint& at)
{
    QTest::mouseClick(viewport, Qt::RightButton, {}, at);
}

// Types "mp3" into the search window's box and clicks Search: the files named like it.
void searchForMp3(SearchWindow* search)
{
    search->searchText()->setFocus();
    QTest::keyClicks(search->searchText(), QStringLiteral("mp3"));
    QTest::mouseClick(search->bnSearch, Qt::LeftButton);
    // The search goes on after the click, so this waits until it has stopped and has rows, for 10
    // seconds at most. A failed assertion leaves just this helper; callers have to ask
    // HasFatalFailure before they use the results.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !search->running() && search->results().rowCount() > 0; }, 10000));
}

// Holds one assembled program with its main window. A test calls run(), which takes a snapshot
// with look(), lets reach() choose the command by mouse, answers the windows that come up and
// returns the differences as an Outcome. offeredCommands() reads the menus independently, so that
// a table of commands can be checked against what is really shown.
class CommandWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A second catalog used before, so that the recent list has two entries.
        other = program.home.filePath(QStringLiteral("Catalogs/other.tnwc"));
        // The copy is taken before the program starts and opens the catalog, so it is a copy of a
        // file not in use by it.
        ASSERT_TRUE(QFile::copy(program.catalogPath(), other));
        // Has to be stored before start(), which is when the recent list is read; the walk later
        // switches to this catalog and back by the entry with id 2.
        SettingsStore::write(SettingsStore::Section::Recent, QStringLiteral("1"), other);
        ASSERT_TRUE(program.start());
        // The stick's notes.txt stands for an archive whose entries were scanned: an entry with
        // a folder row of its own, marked as an archive, holding one file.
        CatalogDatabase.execute(
            QStringLiteral("INSERT INTO Paths (IDCD, Path, IsArchive) VALUES (?, ?, -1)"),
            {AssembledProgram::StickDisk, QString(program.stickRoot() + QStringLiteral("notes.txt/"))});
        // MAX(IDPATH) stands for the folder row inserted just above, so the three statements must
        // run in this order with no other insert into Paths between them. The last one links the
        // entry notes.txt to that row, which is what makes it open like a folder.
        CatalogDatabase.execute(QStringLiteral("INSERT INTO Elements (IDPATH, ElementName, ElementSize, IsFolder, Ext) "
                                               "SELECT MAX(IDPATH), 'inside.txt', 10, 0, 'txt' FROM Paths"));
        CatalogDatabase.execute(
            QStringLiteral("UPDATE Elements SET IDPATHSELF = (SELECT MAX(IDPATH) FROM Paths), ContainsOfFiles = 1 "
                           "WHERE ElementName = 'notes.txt'"));
        w = program.mainWindow();
        // Wide enough for every toolbar button to show.
        w->setGeometry(0, 0, 1500, 760);
        // The window is laid out only once it is shown and its events have run; the positions
        // clicked later are taken from that layout.
        w->show();
        QApplication::processEvents();
    }

    // An editor left open by a rename is closed with Esc, and the window is the active one
    // again, as the desktop makes it when a dialog over it has closed.
    void closeEditors()
    {
        // After Exit the pointer is null, so there is nothing to close.
        if (!w)
            return;
        for (QTreeView* view : std::initializer_list<QTreeView*>{w->catTreePane(), w->diskContentsPane()->treeView(),
                                                                 w->lists()->fileView()->details()}) {
            for (QLineEdit* editor : view->viewport()->findChildren<QLineEdit*>()) {
                // Esc drops the edit instead of committing it, so a rename step opens its editor
                // without altering the catalog for the steps after it.
                if (editor->isVisible())
                    QTest::keyClick(editor, Qt::Key_Escape);
            }
        }
        if (w && w->isVisible()) {
            // A window hidden in the tray is left alone, as activating it would disturb the tray
            // steps. The result of the wait is dropped on purpose: a desktop that does not make
            // the window active within a second is no failure in itself.
            w->activateWindow();
            static_cast<void>(QTest::qWaitForWindowActive(w, 1000));
        }
    }

    // The disk's row clicked in the disk list, which shows its contents.
    void showDisk(qint32 IDCD) { UserActions::clickDiskRow(w, IDCD); }

    QPoint diskRowCentre(qint32 IDCD) const
    {
        // The row is looked up by its key, for example "ID7" for disk 7, and not by position, so
        // the point is right after any sort. The disk has to be in the list at that moment, which
        // is why callers show the root node first where the tree may have narrowed it.
        Lists::DiskListModel& model = w->lists()->diskModel();
        return w->lists()
            ->diskView()
            ->visualRect(model.index(model.rowOf(QStringLiteral("ID%1").arg(IDCD)), 0))
            .center();
    }
    // The row of the contents pane's file list (details view) that shows the name.
    QPoint fileRowCentre(const QString& name) const
    {
        QTreeView* details = w->lists()->fileView()->details();
        // Searches the first column from the top for one exact match, since the sort commands move
        // the row about. If the name is not there the failure is recorded and the point 0,0 is
        // returned, so the caller carries on instead of reading an empty list.
        const QModelIndexList found =
            details->model()->match(details->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        EXPECT_FALSE(found.isEmpty()) << name.toStdString();
        return found.isEmpty() ? QPoint() : details->visualRect(found.front()).center();
    }
    // The folder tree's node of the contents pane: the root (-1), or a child of it.
    QPoint folderNodeCentre(int child) const
    {
        QTreeView* tree = w->diskContentsPane()->treeView();
        const QModelIndex top = tree->model()->index(0, 0);
        // A child under a collapsed node has no rectangle on screen, so the root is opened and the
        // events are run before the position is asked for. Child 0 is the first node below the
        // root; a negative number means the root itself.
        tree->expand(top);
        QApplication::processEvents();
        return tree->visualRect(child < 0 ? top : tree->model()->index(child, 0, top)).center();
    }

    // Chooses the command the way the user reaches it.
    void reach(qint32 id)
    {
        if (id == cmd(CommandId::ToolbarList)) {
            // Stands for the toolbars' own entries in View > Toolbars: the first one.
            UserActions::chooseFromMenus(w, {cmd(CommandId::ViewMenu), cmd(CommandId::ViewToolbarsMenu)});
            // These entries are the toolbars' own show and hide actions and carry no command id,
            // so the menu helper cannot choose one by id. It opens View > Toolbars, and the entry
            // is then clicked at the place where the open menu draws it.
            QMenu* toolbars = w->commandMenu(cmd(CommandId::ViewToolbarsMenu));
            QTest::mouseClick(toolbars, Qt::LeftButton, {},
                              toolbars->actionGeometry(w->Toolbar1->toggleViewAction()).center());
            return;
        }
        const std::vector<qint32> chain = chainOf(id);
        const CommandRow* row = FindCommand(id);
        // Must come before the chain is shortened: an unknown id gives an empty chain, and begin()
        // + 1 would then lie beyond its end.
        ASSERT_NE(row, nullptr);
        // The chain without its top popup. For a context menu the right click stands for the top
        // entry, so {menu, submenu, command} leaves {submenu, command} to be chosen.
        const std::vector<qint32> below(chain.begin() + 1, chain.end());
        switch (row->bar) {
        case CommandBar::MenuBar:
            // The disk list, file list and Categories menus are listed under the menu bar in the
            // command table, yet they also open by a right click. The first two are walked that
            // way here, the Categories menu only when a step asks for it; other menus go through
            // the bar.
            if (chain.front() == cmd(CommandId::DiskListMenu)) {
                Lists::DiskListView* view = w->lists()->diskView();
                UserActions::choosePopupItems([&] { rightClick(view->viewport(), diskRowCentre(diskForMenus)); },
                                              below);
            } else if (chain.front() == cmd(CommandId::CategoriesMenu) && categoriesFromTree) {
                // The Categories menu is also the tree's context menu: a right click on the node.
                CatTreePane* tree = w->catTreePane();
                // The click goes to the selected node, so a step has to select its node before it
                // sets categoriesFromTree.
                const QModelIndex node = tree->treeModel().indexOf(tree->treeModel().selectedKey());
                UserActions::choosePopupItems([&] { rightClick(tree->viewport(), tree->visualRect(node).center()); },
                                              below);
            } else if (chain.front() == cmd(CommandId::FileListMenu)) {
                QTreeView* details = w->lists()->fileView()->details();
                UserActions::choosePopupItems([&] { rightClick(details->viewport(), fileRowCentre(fileRowForMenus)); },
                                              below);
            } else {
                UserActions::chooseFromMenus(w, chain);
            }
            return;
        case CommandBar::Toolbar1:
        case CommandBar::ToolBar2:
        case CommandBar::ToolBar3: {
            QToolBar* bar = row->bar == CommandBar::Toolbar1   ? w->Toolbar1
                            : row->bar == CommandBar::ToolBar2 ? w->ToolBar2
                                                               : w->ToolBar3;
            // A row with a parent on a toolbar sits in a split button's drop-down. The popup opens
            // straight from that button, so the path to choose is the id alone and not the whole
            // chain.
            if (row->parent != 0) {
                // An item of a split button's drop-down: its arrow, then the item.
                auto* split = qobject_cast<QToolButton*>(bar->widgetForAction(w->commandAction(row->parent)));
                ASSERT_NE(split, nullptr);
                UserActions::choosePopupItems(
                    [&] {
                        // Four pixels from the right edge is on the arrow. A click further left
                        // would run the button's own command and open no drop-down.
                        QTest::mouseClick(split, Qt::LeftButton, {}, QPoint(split->width() - 4, split->height() / 2));
                    },
                    {id});
                return;
            }
            QWidget* button = bar->widgetForAction(w->commandAction(id));
            ASSERT_NE(button, nullptr);
            // A button that is hidden or disabled would swallow the click without effect, and the
            // step would then fail with a misleading "no change"; this names the command instead.
            ASSERT_TRUE(button->isVisible() && button->isEnabled()) << id;
            // Four pixels from the left edge keeps clear of the arrow on a split button, so the
            // main part is what gets clicked.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
            return;
        }
        case CommandBar::FolderTreeMenu: {
            QTreeView* tree = w->diskContentsPane()->treeView();
            UserActions::choosePopupItems([&] { rightClick(tree->viewport(), folderNodeCentre(folderNodeForMenus)); },
                                          {id});
            return;
        }
        case CommandBar::TrayMenu:
            // The icon itself belongs to the desktop's tray, where a test cannot click, so the
            // signal that a right click on it produces is emitted directly.
            UserActions::choosePopupItems([&] { Q_EMIT w->trayIcon()->activated(QSystemTrayIcon::Context); }, {id});
            return;
        case CommandBar::FileHeaderMenu:
        case CommandBar::DiskHeaderMenu: {
            // Both headers open their column menu by a right click; the command's row says which
            // of the two lists is meant.
            QHeaderView* header = row->bar == CommandBar::FileHeaderMenu ? w->lists()->fileView()->details()->header()
                                                                         : w->lists()->diskView()->header();
            UserActions::choosePopupItems([&] { UserActions::rightClickHeader(header); }, {id});
            return;
        }
        }
    }

    // What one command did, as seen from outside. The loop of the walk compares the one field that
    // the step's text names and checks the windows and leftOpen fields for every command it runs.
    struct Outcome {
        QStringList windows;
        // The windows still up after the command, beside the main window.
        QStringList leftOpen;
        // The texts of the messages and questions shown during this command, without those of
        // earlier ones.
        QStringList prompts;
        int fileDialogs = 0;
        int opened = 0;
        QStringList changed;
    };

    // Reaches the command; every modal window that comes up is answered by answer (Esc when
    // none is given).
    Outcome run(qint32 id, const std::function<void(QWidget*)>& answer = {}, bool waitForOpener = false)
    {
        // The logs of prompts, file dialogs and opener calls grow for the whole test, so their
        // sizes are noted before the command and subtracted after it. With 5 prompts before and 6
        // after, mid(5) yields the one that this command raised.
        Outcome o;
        const Aspects before = look(w);
        const qsizetype prompted = program.prompts.shown().size();
        const size_t asked = program.files.requests().size();
        const int started = opener.calls(0, 0).size();
        // The command may block in a modal window, so the answers are given from a callback while
        // it is still running. The names of the windows that came up are returned in order; the
        // walk checks the first.
        o.windows = ModalWindows::whileRunning([&] { reach(id); },
                                               [&](QWidget* window) {
                                                   if (answer)
                                                       answer(window);
                                                   else
                                                       ModalWindows::pressEscape(window);
                                               });
        QApplication::processEvents();
        // Running the events does not by itself guarantee that objects marked with deleteLater are
        // destroyed. Sending these events here removes closed dialogs before the check for open
        // windows, and lets the pointer to the main window become null after Exit.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Must come before the second look(), which would read through the null pointer. The
        // disappearance is reported as a change of "main window", so Exit can be an ordinary row
        // of the table; the fields below keep their defaults.
        if (!w) {
            // The main window is gone (Exit).
            o.changed << QStringLiteral("main window");
            return o;
        }
        // Menus and the main window are expected to be there and do not count. A window without an
        // object name is listed by its class, so that the failure message still tells which it
        // was.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != w && window->isVisible() && !qobject_cast<QMenu*>(window))
                o.leftOpen << (window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                              : window->objectName());
        }
        const QStringList texts = program.prompts.texts();
        o.prompts = texts.mid(prompted);
        o.fileDialogs = int(program.files.requests().size() - asked);
        // The opener may be started a little after the command returns, so steps that expect it
        // wait for one call more than before, with a limit of 3000. Other steps read the count at
        // once, which keeps the walk quick.
        o.opened = opener.calls(waitForOpener ? started + 1 : 0, waitForOpener ? 3000 : 0).size() - started;
        o.changed = changedAspects(before, look(w));
        return o;
    }

    // Every command the user is offered, with where: the menu bar and its submenus and the
    // toolbars and their drop-downs (shown or hidden), and the context menus as they pop up on
    // the lists, trees, column headers and the tray icon. Fails for an item without a command.
    QMap<qint32, QString> offeredCommands()
    {
        // Maps an id to the place it was found. A command offered in several places keeps the last
        // one, as insert replaces the value; it serves the failure message and nothing else.
        QMap<qint32, QString> offered;
        // The toolbars' own show and hide actions have no command id. They are recognised by
        // pointer and all counted as ToolbarList, the one row that stands for them in the table.
        QSet<QAction*> toolbarEntries;
        for (QToolBar* bar : {w->Toolbar1, w->ToolBar2, w->ToolBar3})
            toolbarEntries.insert(bar->toggleViewAction());
        const std::function<void(const QList<QAction*>&, const QString&)> collect = [&](const QList<QAction*>& items,
                                                                                        const QString& where) {
            for (QAction* a : items) {
                if (a->isSeparator())
                    continue;
                if (toolbarEntries.contains(a)) {
                    offered.insert(cmd(CommandId::ToolbarList), where);
                    continue;
                }
                // An action without data gives 0, which is reported as an item without a command.
                const qint32 id = a->data().toInt();
                EXPECT_NE(id, 0) << "an item without a command in " << where.toStdString() << ": "
                                 << a->text().toStdString();
                const CommandRow* row = FindCommand(id);
                // Popups are left out, as they only hold other items. An id without a row in the
                // command table is kept in, so that the caller's check against its own table can
                // report it.
                if (!row || row->type != ControlType::Popup)
                    offered.insert(id, where);
                // Follows submenus to any depth, and the drop-downs of toolbar buttons in the same
                // way, adding each popup's text to the description of the place.
                if (a->menu())
                    collect(a->menu()->actions(), where + QStringLiteral(" > ") + a->text());
            }
        };
        collect(w->menuBar()->actions(), QStringLiteral("the menu bar"));
        for (QToolBar* bar : {w->Toolbar1, w->ToolBar2, w->ToolBar3})
            collect(bar->actions(), bar->windowTitle());

        // Opens a context menu and reads the paths of its items; the last id of a path is the
        // command, the ids before it are the submenus that lead there.
        const auto popup = [&](const QString& where, const std::function<void()>& opener) {
            for (const std::vector<qint32>& path : UserActions::popupItems(opener))
                offered.insert(path.back(), where);
        };
        // Returns a function, since the node has to be shown and clicked again at the moment the
        // popup is wanted. It keeps the key as a pointer, so the argument must outlive it, as the
        // string literals passed here do.
        const auto onNode = [this](qint32 mode, const char* key) {
            return [this, mode, key] {
                UserActions::showNode(w, mode, QString::fromLatin1(key));
                CatTreePane* tree = w->catTreePane();
                rightClick(tree->viewport(),
                           tree->visualRect(tree->treeModel().indexOf(QString::fromLatin1(key))).center());
            };
        };
        popup(QStringLiteral("the category tree's root"), onNode(cmd(CommandId::TbCategories), "ID0"));
        popup(QStringLiteral("a category"), onNode(cmd(CommandId::TbCategories), "ID2"));
        popup(QStringLiteral("the location tree's root"), onNode(cmd(CommandId::TbLocations), "ID0"));
        popup(QStringLiteral("the contact tree's root"), onNode(cmd(CommandId::TbContacts), "ID0"));
        // The trees above were left on the contact tree, where the disk list may be narrowed.
        // Going back to the root of the categories brings both disks into the list before their
        // rows are clicked.
        UserActions::showNode(w, cmd(CommandId::TbCategories), QStringLiteral("ID0"));
        showDisk(AssembledProgram::StickDisk);
        // Two disks are needed because the menu depends on the loan: the stick is at hand, the
        // folder disk is lent and so offers the command to return it.
        for (const qint32 disk : {AssembledProgram::StickDisk, AssembledProgram::FolderDisk}) {
            popup(QStringLiteral("the disk list's row of disk %1").arg(disk),
                  [this, disk] { rightClick(w->lists()->diskView()->viewport(), diskRowCentre(disk)); });
        }
        showDisk(AssembledProgram::StickDisk);
        QTreeView* details = w->lists()->fileView()->details();
        for (const QString& name : {QStringLiteral("Music"), QStringLiteral("notes.txt")}) {
            popup(QStringLiteral("the file list's row of ") + name,
                  [this, details, name] { rightClick(details->viewport(), fileRowCentre(name)); });
        }
        // Aims four pixels above the bottom edge, which has to be empty space: the stick's few
        // rows must not fill the view.
        popup(QStringLiteral("the file list below its rows"), [details] {
            rightClick(details->viewport(),
                       QPoint(details->viewport()->width() / 2, details->viewport()->height() - 4));
        });
        // The root, the folder Music and the archive notes.txt.
        for (const int node : {-1, 0, 1}) {
            popup(QStringLiteral("the folder tree's node %1").arg(node),
                  [this, node] { rightClick(w->diskContentsPane()->treeView()->viewport(), folderNodeCentre(node)); });
        }
        popup(QStringLiteral("the file list's column header"),
              [this] { UserActions::rightClickHeader(w->lists()->fileView()->details()->header()); });
        popup(QStringLiteral("the disk list's column header"),
              [this] { UserActions::rightClickHeader(w->lists()->diskView()->header()); });
        popup(QStringLiteral("the tray icon"), [this] { Q_EMIT w->trayIcon()->activated(QSystemTrayIcon::Context); });
        return offered;
    }

    AssembledProgram program;
    FakeOpener opener;
    QString other;
    // Becomes null by itself when the main window is destroyed, which is how run(), closeEditors()
    // and the tests of Exit notice that the program has ended.
    QPointer<MainWindow> w;
    // This and the members below tell reach() where to right-click. Steps set them in their
    // prepare function, and they keep their values for the steps that follow; categoriesFromTree
    // alone is reset before each step of the big walk.
    qint32 diskForMenus = AssembledProgram::StickDisk;
    QString fileRowForMenus;
    bool categoriesFromTree = false;
    // As in folderNodeCentre(): -1 is the root of the folder tree, 0 its first child.
    int folderNodeForMenus = -1;
};

// What a command must do.
struct Step {
    qint32 id;
    // "window StatisticsDialog": that window opens (answered by answer, Esc without one); "asks <words>":
    // a message or question with these words is shown (the scripted person gives the default
    // answer, No for the questions that delete); "file dialog": a file dialog is asked for; "opener": the
    // desktop's opener is started; "change <aspect>": that aspect of the window changes
    // (look()); "hidden": the catalog has nothing for it and the command is not shown;
    // "own test": a test of its own walks it (it ends the program);
    // "nothing": it has nothing to do here (the note says why).
    const char* does;
    // Runs before the snapshot is taken, so whatever it alters is not mistaken for the effect of
    // the command.
    std::function<void()> prepare = {};
    std::function<void(QWidget*)> answer = {};
};

// Walks the table on a single program, from top to bottom, with completeness checked from two
// sides: what the menus offer must have a row, and what the window has as a command must have been
// walked. Rows depend on the state the rows before them leave, so a new row has to go where its
// command still has something to change.
TEST_F(CommandWalk, EveryCommandOfTheMainWindowOpensItsWindowOrMakesItsChange)
{
    const qint32 stick = AssembledProgram::StickDisk;
    const qint32 lent = AssembledProgram::FolderDisk;
    // Returns a step's prepare function. The root of the categories is shown first so that the
    // disk's row is in the list, whatever tree or node the step before had left.
    const auto onDisk = [this](qint32 IDCD) {
        return [this, IDCD] {
            UserActions::showNode(w, cmd(CommandId::TbCategories), QStringLiteral("ID0"));
            diskForMenus = IDCD;
            showDisk(IDCD);
        };
    };
    // The stick's contents: the folder Music and the file (an archive) notes.txt.
    const auto onFile = [this, stick](const char* name) {
        // Shows the stick and remembers the row to right-click. It does not change the tree, so
        // the stick must already be listed when the step runs.
        return [this, stick, name] {
            showDisk(stick);
            fileRowForMenus = QString::fromLatin1(name);
        };
    };
    // The folder tree's nodes below the stick's root: 0 the folder Music, 1 the archive.
    const auto onFolder = [this, stick](int node) {
        return [this, stick, node] {
            showDisk(stick);
            folderNodeForMenus = node;
        };
    };
    // A change made behind the window's back, which a refresh shows.
    const auto renamedElsewhere = [](const char* name) {
        // Writes straight to the catalog, so the list still shows the old name until it is
        // refreshed. The two refresh steps use different names; with the same name the second
        // would find nothing to change.
        return [name] {
            CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET FolderName = ? WHERE IDCD = ?"),
                                    {QString::fromLatin1(name), AssembledProgram::FolderDisk});
        };
    };
    // The command to return a disk ends the loan, so the second step for it needs the loan set
    // again. View > Refresh then makes the window read the altered row before the disk is
    // selected; without it the menus would be judged by the old state.
    const auto lendAgain = [this, lent] {
        CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET IDB = 1, IsLend = -1 WHERE IDCD = ?"), {lent});
        UserActions::showNode(w, cmd(CommandId::TbCategories), QStringLiteral("ID0"));
        UserActions::chooseFromMenus(w, {cmd(CommandId::ViewMenu), cmd(CommandId::ViewRefresh)}); // View > Refresh
        diskForMenus = lent;
        showDisk(lent);
    };
    const auto categoryRoot = [this] { UserActions::showNode(w, cmd(CommandId::TbCategories), QStringLiteral("ID0")); };
    // Puts the program in the state it has in the tray, window and flag together. Only the first
    // tray step calls it; the ones after it run with the window still hidden, until Restore shows
    // it again.
    const auto inTray = [this] {
        w->hide();
        Program::MainFormVisible = false;
    };

    const Step steps[] = {
        // The file list of the contents pane, by its context menu.
        {cmd(CommandId::ViewLargeIcons), "change file list", onFile("notes.txt")},
        {cmd(CommandId::ViewSmallIcons), "change file list", onFile("notes.txt")},
        {cmd(CommandId::ViewList), "change file list", onFile("notes.txt")},
        {cmd(CommandId::ViewDetails), "change file list", onFile("notes.txt")},
        {cmd(CommandId::ViewSortName), "change file list", onFile("notes.txt")},
        {cmd(CommandId::ViewSortSize), "change file list", onFile("notes.txt")},
        {cmd(CommandId::ViewSortType), "change file list", onFile("notes.txt")},
        {cmd(CommandId::ViewSortModified), "change file list", onFile("notes.txt")},
        {cmd(CommandId::ViewSortComment), "change file list", onFile("notes.txt")},
        {cmd(CommandId::ViewSortDescription), "change file list", onFile("notes.txt")},
        {cmd(CommandId::ViewSortTrack), "change file list", onFile("notes.txt")},
        {cmd(CommandId::ViewSelectAll), "change file selection", onFile("notes.txt")},
        {cmd(CommandId::ViewInvertSelection), "change file selection", onFile("notes.txt")},
        {cmd(CommandId::ViewExecute), "opener", onFile("notes.txt")},
        {cmd(CommandId::ViewOpenInExplorer), "opener", onFile("notes.txt")},
        {cmd(CommandId::ViewSearchFolder), "window SearchWindow", onFile("Music")},
        {cmd(CommandId::ViewRename), "change name editor", onFile("notes.txt")},
        {cmd(CommandId::ViewProperties), "window PropertiesDialog", onFile("notes.txt")},
        // The folder tree of the contents pane, by its context menu on the folder Music;
        // Execute is offered for an archive's node only.
        {cmd(CommandId::TreeExecute), "opener", onFolder(1)},
        {cmd(CommandId::TreeOpenInExplorer), "opener", onFolder(0)},
        {cmd(CommandId::TreeSearch), "window SearchWindow", onFolder(0)},
        {cmd(CommandId::TreeRename), "change name editor", onFolder(0)},
        {cmd(CommandId::TreeProperties), "window PropertiesDialog", onFolder(0)},
        // The disk list, by its context menu on the stick's row.
        {cmd(CommandId::DiskSortName), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortDiskID), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortDiskNo), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortCategory), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortLocation), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortComment), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortFolders), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortFiles), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortDataSize), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortFreeSpace), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortCapacity), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortDriveLetter), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortLabel), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortDiskType), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortFileSystem), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortSerial), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortComputer), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortScanDate), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortDescription), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskSortLoan), "change disk list", onDisk(stick)},
        {cmd(CommandId::DiskListRefresh), "change disk list", renamedElsewhere("Projects, renamed")},
        {cmd(CommandId::DiskListScan), "window ScanOptionsDialog", onDisk(stick)},
        {cmd(CommandId::DiskListAddManually), "window ManualEntryDialog", onDisk(stick)},
        {cmd(CommandId::DiskListLoan), "window PropertiesDialog", onDisk(stick)},
        {cmd(CommandId::DiskListDelete), "asks delete the selected disk", onDisk(stick)},
        {cmd(CommandId::DiskListSearch), "window SearchWindow", onDisk(stick)},
        {cmd(CommandId::DiskListProperties), "window PropertiesDialog", onDisk(stick)},
        {cmd(CommandId::DiskListReturned), "change disk list", lendAgain},
        // The column menus of the two lists' headers: each column hidden, then shown again.
        {walkFileColumn(Lists::FileColumn::Name), "change columns"},
        {walkFileColumn(Lists::FileColumn::Name), "change columns"},
        {walkFileColumn(Lists::FileColumn::Size), "change columns"},
        {walkFileColumn(Lists::FileColumn::Size), "change columns"},
        {walkFileColumn(Lists::FileColumn::Type), "change columns"},
        {walkFileColumn(Lists::FileColumn::Type), "change columns"},
        {walkFileColumn(Lists::FileColumn::Date), "change columns"},
        {walkFileColumn(Lists::FileColumn::Date), "change columns"},
        {walkFileColumn(Lists::FileColumn::Comment), "change columns"},
        {walkFileColumn(Lists::FileColumn::Comment), "change columns"},
        {walkFileColumn(Lists::FileColumn::Description), "change columns"},
        {walkFileColumn(Lists::FileColumn::Description), "change columns"},
        {walkFileColumn(Lists::FileColumn::Track), "change columns"},
        {walkFileColumn(Lists::FileColumn::Track), "change columns"},
        {cmd(CommandId::FileHeaderCustomize), "window CustomizeColumnsDialog"},
        {walkDiskColumn(Lists::DiskColumn::Disk), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Disk), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::TotalSize), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::TotalSize), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Files), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Files), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Folders), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Folders), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Comment), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Comment), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Category), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Category), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Borrow), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Borrow), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Number), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Number), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::DateScan), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::DateScan), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Letter), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Letter), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Label), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Label), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::DriveType), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::DriveType), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::FileSystem), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::FileSystem), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::SN), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::SN), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::ComputerName), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::ComputerName), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Box), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Box), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::DiskCase), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::DiskCase), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Description), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Description), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Capacity), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::Capacity), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::FreeSpace), "change columns"},
        {walkDiskColumn(Lists::DiskColumn::FreeSpace), "change columns"},
        {cmd(CommandId::DiskHeaderCustomize), "window CustomizeColumnsDialog"},
        // View.
        {cmd(CommandId::ViewToolTips), "change check marks"},
        {cmd(CommandId::ViewToolTips), "change check marks"},
        {cmd(CommandId::ViewLargeToolbarIcons), "change toolbars"},
        {cmd(CommandId::ViewLargeToolbarIcons), "change toolbars"},
        {cmd(CommandId::ViewLockToolbars), "change toolbars"},
        {cmd(CommandId::ViewLockToolbars), "change toolbars"},
        {cmd(CommandId::ViewRestoreToolbars), "change toolbars", [this] { reach(cmd(CommandId::ViewLockToolbars)); }},
        {cmd(CommandId::ToolbarList), "change toolbars"},
        {cmd(CommandId::ToolbarList), "change toolbars"},
        {cmd(CommandId::ViewStatusBar), "change status bar"},
        {cmd(CommandId::ViewStatusBar), "change status bar"},
        {cmd(CommandId::ViewPaneDisks), "change panes"},
        {cmd(CommandId::ViewPaneDisks), "change panes"},
        {cmd(CommandId::ViewPaneContents), "change panes"},
        {cmd(CommandId::ViewPaneContents), "change panes"},
        {cmd(CommandId::ViewPaneCategories), "change panes"},
        {cmd(CommandId::ViewRestorePanes), "change panes"},
        {cmd(CommandId::ViewLocations), "change tree"},
        {cmd(CommandId::ViewContacts), "change tree"},
        {cmd(CommandId::ViewCategories), "change tree"},
        {cmd(CommandId::ViewRemovable), "change drive type"},
        {cmd(CommandId::ViewFolder), "change drive type"},
        {cmd(CommandId::ViewAllTypes), "change drive type"},
        {cmd(CommandId::ViewFloppy), "hidden"},
        {cmd(CommandId::ViewFixed), "hidden"},
        {cmd(CommandId::ViewRemote), "hidden"},
        {cmd(CommandId::ViewCdRom), "hidden"},
        {cmd(CommandId::ViewRamDisk), "hidden"},
        {cmd(CommandId::ViewUnknown), "hidden"},
        {cmd(CommandId::ViewRefresh), "change disk list", renamedElsewhere("Projects")},
        // The toolbars.
        {cmd(CommandId::TbLocations), "change tree"},
        {cmd(CommandId::TbContacts), "change tree"},
        {cmd(CommandId::TbCategories), "change tree"},
        {cmd(CommandId::TbRemovable), "change drive type"},
        {cmd(CommandId::TbFolder), "change drive type"},
        {cmd(CommandId::TbAllTypes), "change drive type"},
        {cmd(CommandId::TbFloppy), "hidden"},
        {cmd(CommandId::TbFixed), "hidden"},
        {cmd(CommandId::TbRemote), "hidden"},
        {cmd(CommandId::TbCdRom), "hidden"},
        {cmd(CommandId::TbRamDisk), "hidden"},
        {cmd(CommandId::TbUnknown), "hidden"},
        {cmd(CommandId::TbAdd), "window ScanOptionsDialog", onDisk(stick)},
        {cmd(CommandId::TbAddScan), "window ScanOptionsDialog"},
        {cmd(CommandId::TbAddManually), "window ManualEntryDialog"},
        {cmd(CommandId::TbDelete), "asks delete the selected disk", onDisk(stick)},
        {cmd(CommandId::TbProperties), "window PropertiesDialog", onDisk(stick)},
        {cmd(CommandId::TbSearch), "window SearchWindow"},
        {cmd(CommandId::TbStatistics), "window StatisticsDialog"},
        {cmd(CommandId::TbReport), "window ReportWizard"},
        {cmd(CommandId::TbEject), "window DriveChooser"},
        {cmd(CommandId::TbClose), "window DriveChooser"},
        {cmd(CommandId::TbOptions), "window OptionsDialog"},
        // Without the user guide beside the test program, Help says that it is missing.
        {cmd(CommandId::TbHelp), "asks file was not found"},
        // Categories, on the root node of the category tree.
        {cmd(CommandId::CategoryNormalMode), "change check marks", categoryRoot},
        {cmd(CommandId::CategoryAdvancedMode), "change check marks"},
        {cmd(CommandId::CategorySortByDisks), "change tree"},
        {cmd(CommandId::CategorySortByName), "change tree"},
        {cmd(CommandId::CategoryQuickAdd), "change tree"},
        {cmd(CommandId::CategoryRename), "change name editor",
         [this] {
             // The step needs a node below the root: a root item is not open to renaming, as the
             // walk of the location and contact trees further down shows by the message it
             // expects.
             UserActions::showNode(w, cmd(CommandId::TbCategories), QStringLiteral("ID2"));
             // Sends this one step through the tree's context menu, so that the Categories menu is
             // tried from there as well as from the menu bar.
             categoriesFromTree = true;
         }},
        {cmd(CommandId::CategoryDelete), "asks delete the selected category", [this] { UserActions::showNode(w, cmd(CommandId::TbCategories), QStringLiteral("ID2")); }},
        {cmd(CommandId::CategoryAdd), "window NodePropertiesDialog"},
        {cmd(CommandId::CategoryProperties), "window NodePropertiesDialog"},
        {cmd(CommandId::CategorySearch), "window SearchWindow"},
        // Disks, on the stick's row.
        {cmd(CommandId::DiskScan), "window ScanOptionsDialog", onDisk(stick)},
        {cmd(CommandId::DiskAddManually), "window ManualEntryDialog", onDisk(stick)},
        {cmd(CommandId::DiskLoan), "window PropertiesDialog", onDisk(stick)},
        {cmd(CommandId::DiskProperties), "window PropertiesDialog", onDisk(stick)},
        {cmd(CommandId::DiskDelete), "asks delete the selected disk", onDisk(stick)},
        {cmd(CommandId::DiskReturned), "change disk list", lendAgain},
        // Tools and Help.
        {cmd(CommandId::ToolsSearch), "window SearchWindow"},
        {cmd(CommandId::ToolsStatistics), "window StatisticsDialog"},
        {cmd(CommandId::ToolsReport), "window ReportWizard"},
        {cmd(CommandId::ToolsOptions), "window OptionsDialog"},
        {cmd(CommandId::HelpContents), "asks file was not found"},
        {cmd(CommandId::HelpTip), "window TipOfTheDayDialog"},
        {cmd(CommandId::HelpWebsite), "opener"},
        {cmd(CommandId::HelpSupport), "opener"},
        {cmd(CommandId::HelpFeedback), "opener"},
        {cmd(CommandId::HelpCDCode), "window DiscCodeDialog"},
        {cmd(CommandId::HelpAbout), "window AboutDialog"},
        // The tray menu, with the window in the tray.
        {cmd(CommandId::TrayAutoScan), "change preferences", inTray},
        {cmd(CommandId::TrayAutoScan), "change preferences"},
        {cmd(CommandId::TrayEject), "window DriveChooser"},
        {cmd(CommandId::TrayClose), "window DriveChooser"},
        {cmd(CommandId::TrayWebsite), "opener"},
        {cmd(CommandId::TraySupport), "opener"},
        {cmd(CommandId::TrayFeedback), "opener"},
        {cmd(CommandId::TrayRestore), "change main window"},
        // File.
        {cmd(CommandId::FileInfo), "window CatalogInfoDialog"},
        {cmd(CommandId::AccessOptions), "window AccessOptionsDialog"},
        {cmd(CommandId::ReadOnlyAccess), "change catalog"},
        {cmd(CommandId::FullAccess), "change catalog"},
        {cmd(CommandId::FileNew), "file dialog"},
        {cmd(CommandId::FileOpen), "file dialog"},
        {cmd(CommandId::FileClearDB), "asks delete all data"},
        {cmd(CommandId::FileCompactDB), "window CompactionDialog"},
        // The recent catalogs: the other catalog, then back; the first entry is the open one.
        {2, "change catalog"},
        {2, "change catalog"},
        {1, "nothing"},
        {3, "hidden"},
        {4, "hidden"},
        {5, "hidden"},
        {6, "hidden"},
        {7, "hidden"},
        {8, "hidden"},
        {9, "hidden"},
        {10, "hidden"},
        {11, "hidden"},
        {12, "hidden"},
        {13, "hidden"},
        {14, "hidden"},
        {15, "hidden"},
        {16, "hidden"},
        {17, "hidden"},
        {18, "hidden"},
        {19, "hidden"},
        {20, "hidden"},
        {cmd(CommandId::FileClearList), "change recent list"},
        // The tray menu's Exit ends the program as File > Exit does (a test of its own).
        {cmd(CommandId::TrayExit), "own test"},
        // Last, Exit closes the main window.
        {cmd(CommandId::FileExit), "change main window"},
    };

    // Every command offered on screen has its row in the table.
    QSet<qint32> inTable;
    // Collected in full before the walk, so the check below can tell a missing row before any
    // command has altered the menus.
    for (const Step& step : steps)
        inTable.insert(step.id);
    // Read while the window is fresh and visible; by the end of the walk there would be no window
    // left to right-click.
    const QMap<qint32, QString> offered = offeredCommands();
    for (auto it = offered.cbegin(); it != offered.cend(); ++it) {
        EXPECT_TRUE(inTable.contains(it.key()))
            << it.key() << " (" << it.value().toStdString() << ") has no row in the table";
    }

    // Fetched before the walk, because the last step destroys the window that knows them.
    const QList<qint32> commands = w->commandIds();
    QSet<qint32> walked;
    for (const Step& step : steps) {
        const QString does = QString::fromLatin1(step.does);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(step.id).arg(does).toStdString());
        walked.insert(step.id);
        // A rename step ends with its editor open, as that is the change it looks for. Closing it
        // here keeps it from taking the clicks of the next step and from hiding that step's own
        // "name editor" change.
        closeEditors();
        // Has to come before prepare, which may turn it on for this step.
        categoriesFromTree = false;
        if (step.prepare)
            step.prepare();
        QAction* action = w->commandAction(step.id);
        // Such a command must exist and be invisible, so a missing action fails too. It is not
        // chosen, but it has already been counted as walked.
        if (does == u"hidden") {
            EXPECT_TRUE(action && !action->isVisible());
            continue;
        }
        // Counted as walked above, so it passes the final check, but not run here: it would end
        // the program before the remaining rows.
        if (does == u"own test")
            continue;
        const Outcome o = run(step.id, step.answer, does == u"opener");
        EXPECT_FALSE(o.windows.contains(QStringLiteral("ProgramErrorDialog"))) << "an error was reported";
        EXPECT_TRUE(o.leftOpen.isEmpty()) << "left open: " << o.leftOpen.join(u' ').toStdString();
        if (does.startsWith(u"window ")) {
            // value(0) is an empty string when no window came up, so that case fails by comparison
            // instead of reading beyond the list. mid(7) cuts off "window ", leaving "AboutDialog"
            // of "window AboutDialog".
            EXPECT_EQ(o.windows.value(0), does.mid(7)) << o.windows.join(u' ').toStdString();
        } else if (does.startsWith(u"asks ")) {
            // Looks for the words anywhere in the texts shown, joined by a slash, so a row needs
            // to quote just the telling part of a message.
            EXPECT_TRUE(o.prompts.join(u'/').contains(does.mid(5))) << o.prompts.join(u'/').toStdString();
        } else if (does == u"file dialog") {
            EXPECT_EQ(o.fileDialogs, 1);
        } else if (does == u"opener") {
            EXPECT_GE(o.opened, 1);
        } else if (does.startsWith(u"change ")) {
            EXPECT_TRUE(o.changed.contains(does.mid(7))) << o.changed.join(u',').toStdString();
        } else {
            // Whatever matched no form above must be exactly "nothing", so a misspelled row fails
            // here and does not pass unnoticed. The row then also requires that neither a window
            // nor a message came up.
            EXPECT_EQ(does, u"nothing");
            EXPECT_TRUE(o.windows.isEmpty() && o.prompts.isEmpty()) << o.windows.join(u' ').toStdString();
        }
        // The window is gone, so a row placed after Exit could not be run.
        if (step.id == cmd(CommandId::FileExit))
            break;
    }

    // Every command of the window is in the table; the popups only hold them.
    EXPECT_TRUE(w.isNull()) << "Exit left the main window";
    // The reverse of the check made before the walk: it finds commands that belong to the window
    // but that no menu showed, such as hidden ones. Popups are left out because they are passed
    // through on the way to their items.
    for (const qint32 id : commands) {
        const CommandRow* row = FindCommand(id);
        if (row && row->type != ControlType::Popup) {
            EXPECT_TRUE(walked.contains(id)) << id << " is not walked";
        }
    }
}

// A right click on a disk's row offers the loan commands of that disk, whichever row was
// selected before.
TEST_F(CommandWalk, TheDiskListMenuOffersTheLoanCommandsOfTheRowRightClicked)
{
    const struct {
        qint32 selected;
        qint32 rightClicked;
        bool returnOffered;
    } cases[] = {
        {AssembledProgram::StickDisk, AssembledProgram::FolderDisk, true},
        {AssembledProgram::FolderDisk, AssembledProgram::StickDisk, false},
        {AssembledProgram::FolderDisk, AssembledProgram::FolderDisk, true},
    };
    // The first two cases right-click a row other than the selected one, so a menu built from the
    // old selection would offer the wrong set. The third has both on the lent disk. Lending is
    // offered for either disk, returning just for the lent one.
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, then %2").arg(c.selected).arg(c.rightClicked).toStdString());
        showDisk(c.selected);
        QSet<qint32> offered;
        for (const std::vector<qint32>& path : UserActions::popupItems(
                 [&] { rightClick(w->lists()->diskView()->viewport(), diskRowCentre(c.rightClicked)); }))
            offered.insert(path.back());
        EXPECT_EQ(offered.contains(cmd(CommandId::DiskListReturned)), c.returnOffered);
        EXPECT_TRUE(offered.contains(cmd(CommandId::DiskListLoan)));
    }
}

TEST_F(CommandWalk, TheTrayMenusExitEndsTheProgramAsFileExitDoes)
{
    // Hidden by hand, as in the tray steps of the walk. The window must be destroyed and the
    // catalog closed although it was not visible when Exit was chosen.
    w->hide();
    Program::MainFormVisible = false;
    const Outcome o = run(cmd(CommandId::TrayExit));
    EXPECT_TRUE(o.windows.isEmpty());
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(DatabaseOpen);
}

// The context menus of the search window, the disk browser opened from it and the location and
// contact trees: every item, each chosen from the menu as the user chooses it.
class MenuWalk {
public:
    // What an item must do: "window FormN", "opener", "change <aspect>" (of aspects()),
    // "asks <words>" (a message with these words).
    QMap<qint32, QString> table;
    // The items chosen twice, each time with the change (a column hidden, then shown again).
    QSet<qint32> twice;
    // The answer to the window an item opens; Esc when there is none.
    QMap<qint32, std::function<void(QWidget*)>> answers;
    // What is done before an item is chosen, so that it has a change to make.
    QMap<qint32, std::function<void()>> prepare;
    // Takes the snapshot for "change" rows, so its keys decide which aspects a table may name. It
    // must be set before walk(), like rightClick and the two pointers below.
    std::function<Aspects()> aspects;
    // Opens the menu. It is called once to read the items and again for each choice, so it has to
    // find its row or node anew every time, as a sort in between may have moved it.
    std::function<void()> rightClick;
    AssembledProgram* program = nullptr;
    FakeOpener* opener = nullptr;

    // Opens the menu once to learn its items, then chooses each in turn; returns the ids walked.
    QSet<qint32> walk(const char* where)
    {
        QSet<qint32> walked;
        // The list of items is taken once, before any is chosen. An item that shows up only
        // because of an earlier choice is therefore not walked.
        const std::vector<std::vector<qint32>> paths = UserActions::popupItems(rightClick);
        EXPECT_FALSE(paths.empty()) << where;
        for (const std::vector<qint32>& path : paths) {
            const qint32 id = path.back();
            walked.insert(id);
            // An id without an entry gives an empty function, which tests as false. The
            // preparation runs once, also for an item that is chosen twice.
            if (const std::function<void()> first = prepare.value(id))
                first();
            for (int time = 0; time < (twice.contains(id) ? 2 : 1); ++time)
                choose(where, path);
        }
        return walked;
    }

private:
    static QSet<QWidget*> visibleWindows()
    {
        // Used before and after a choice. Unlike the walk of the main window, other windows may
        // rightly be open here, such as the search window, so only a window that was not up before
        // counts as left behind.
        QSet<QWidget*> up;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && !qobject_cast<QMenu*>(window))
                up.insert(window);
        }
        return up;
    }

    void choose(const char* where, const std::vector<qint32>& path)
    {
        const qint32 id = path.back();
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(QString::fromLatin1(where)).arg(id).toStdString());
        const QString does = table.value(id);
        // Leaves this one choice; walk() goes on to the next item, so a single run reports all the
        // rows that are missing.
        ASSERT_FALSE(does.isEmpty()) << "a command without a row in the table";
        const Aspects before = aspects();
        const int started = opener->calls(0, 0).size();
        const qsizetype prompted = program->prompts.shown().size();
        const QSet<QWidget*> up = visibleWindows();
        const std::function<void(QWidget*)> answer = answers.value(id);
        // The answer may itself walk the menus of the window that came up, so calls of this
        // function can be nested, one level for each open window.
        const QStringList windows = ModalWindows::whileRunning([&] { UserActions::choosePopupItems(rightClick, path); },
                                                               [&](QWidget* window) {
                                                                   if (answer)
                                                                       answer(window);
                                                                   else
                                                                       ModalWindows::pressEscape(window);
                                                               },
                                                               60000);
        QApplication::processEvents();
        EXPECT_FALSE(windows.contains(QStringLiteral("ProgramErrorDialog"))) << "an error was reported";
        for (QWidget* window : visibleWindows()) {
            EXPECT_TRUE(up.contains(window)) << "left open: " << window->metaObject()->className();
        }
        const QString asked = program->prompts.texts().mid(prompted).join(u'/');
        if (does.startsWith(u"asks ")) {
            EXPECT_TRUE(asked.contains(does.mid(5))) << asked.toStdString();
            // Items that are meant to ask end here; for the others the next check requires that no
            // message was shown.
            return;
        }
        EXPECT_TRUE(asked.isEmpty()) << asked.toStdString();
        if (does.startsWith(u"window ")) {
            EXPECT_EQ(windows.value(0), does.mid(7)) << windows.join(u' ').toStdString();
        } else if (does == u"opener") {
            // Waits for one call more than were logged before, as the opener may start after the
            // menu has closed.
            EXPECT_GT(opener->calls(started + 1, 3000).size(), started);
        } else if (does.startsWith(u"change ")) {
            const QStringList changed = changedAspects(before, aspects());
            EXPECT_TRUE(changed.contains(does.mid(7))) << changed.join(u',').toStdString();
        } else {
            // There is no "nothing" in these tables, so a misspelled row ends up here as a
            // failure.
            ADD_FAILURE() << "the table's row says no effect: " << does.toStdString();
        }
    }
};

Aspects lookAtFileList(Lists::FileListView* view)
{
    // The smaller counterpart of look() for a file list outside the main window. View mode is an
    // aspect of its own here, so the tables say "change view" for the icon and list commands,
    // where the big walk says "change file list".
    Aspects a;
    Lists::FileListModel* files = view->fileModel();
    a[QStringLiteral("file list")] = QStringLiteral("sort %1 %2").arg(files->sortKey()).arg(files->sortOrder());
    a[QStringLiteral("view")] = QString::number(view->viewMode());
    QStringList picked;
    for (const int r : files->selectedRows())
        picked << QString::number(r);
    a[QStringLiteral("file selection")] = picked.join(u',');
    return a;
}

// Hidden columns of a header, one flag each.
QString hiddenColumns(const QHeaderView* header)
{
    // Goes by the logical column number, so moving a column to another place is not taken for
    // hiding it.
    QString hidden;
    for (int c = 0; c < header->count(); ++c)
        hidden += flag(header->isSectionHidden(c));
    return hidden;
}

// The disk browser's two menus, walked while it is open on a folder of the stick; it is closed
// with Esc after.
void walkTheDiskBrowser(QWidget* window, AssembledProgram& program, FakeOpener& opener, QSet<qint32>& items)
{
    // Runs inside the answer to "Open in catalog", while the browser is still open. The ids of its
    // walks are added to items, which the test checks after everything has closed.
    auto* b = qobject_cast<DiskBrowserWindow*>(window);
    ASSERT_NE(b, nullptr);
    Lists::FileListView* files = b->fileView();
    MenuWalk walk;
    walk.program = &program;
    walk.opener = &opener;
    walk.aspects = [files] { return lookAtFileList(files); };
    // One table serves the file list and the folder tree. A row is looked up by id when its item
    // is chosen, so the rows for the other menu do no harm.
    walk.table = {{cmd(CommandId::ViewExecute), QStringLiteral("opener")},
                  {cmd(CommandId::ViewOpenInExplorer), QStringLiteral("opener")},
                  {cmd(CommandId::ViewLargeIcons), QStringLiteral("change view")},
                  {cmd(CommandId::ViewSmallIcons), QStringLiteral("change view")},
                  {cmd(CommandId::ViewList), QStringLiteral("change view")},
                  {cmd(CommandId::ViewDetails), QStringLiteral("change view")},
                  {cmd(CommandId::ViewSortName), QStringLiteral("change file list")},
                  {cmd(CommandId::ViewSortSize), QStringLiteral("change file list")},
                  {cmd(CommandId::ViewSortType), QStringLiteral("change file list")},
                  {cmd(CommandId::ViewSortModified), QStringLiteral("change file list")},
                  {cmd(CommandId::ViewSortComment), QStringLiteral("change file list")},
                  {cmd(CommandId::ViewSortDescription), QStringLiteral("change file list")},
                  {cmd(CommandId::ViewSortTrack), QStringLiteral("change file list")},
                  {cmd(CommandId::ViewSelectAll), QStringLiteral("change file selection")},
                  {cmd(CommandId::ViewInvertSelection), QStringLiteral("change file selection")},
                  {cmd(CommandId::ViewProperties), QStringLiteral("window PropertiesDialog")},
                  {cmd(CommandId::TreeExecute), QStringLiteral("opener")},
                  {cmd(CommandId::TreeOpenInExplorer), QStringLiteral("opener")},
                  {cmd(CommandId::TreeProperties), QStringLiteral("window PropertiesDialog")}};
    // The file list on a file's row (wherever the sort has put it, in details), then the folder
    // tree on the folder Music and on the archive notes.txt below the root.
    walk.rightClick = [files] {
        QTreeView* details = files->details();
        const QModelIndexList found = details->model()->match(details->model()->index(0, 0), Qt::DisplayRole,
                                                              QStringLiteral("one.mp3"), 1, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        rightClick(details->viewport(), details->visualRect(found.front()).center());
    };
    items += walk.walk("the disk browser's file list");
    // Node 0 is the folder and node 1 the archive. Both are walked because Execute is offered for
    // an archive's node, and the test expects it among the items collected.
    for (const int node : {0, 1}) {
        walk.rightClick = [b, node] {
            QTreeView* tree = b->treeView();
            const QModelIndex top = tree->model()->index(0, 0);
            tree->expand(top);
            QApplication::processEvents();
            // Checked before the click: without enough children the index would be invalid and the
            // click would land on some other node.
            ASSERT_GT(tree->model()->rowCount(top), node);
            rightClick(tree->viewport(), tree->visualRect(tree->model()->index(node, 0, top)).center());
        };
        items += walk.walk("the disk browser's folder tree");
    }
    // Closing the browser lets the menu choice that opened it return, so that the walk of the
    // search results can go on.
    ModalWindows::pressEscape(b);
}

// Three levels deep: the search window is modal, so its menus are walked in the callback that
// answers it, and the disk browser's menus in the answer to one of its items. The sets are filled
// inside and checked once all windows are closed.
TEST_F(CommandWalk, EveryItemOfTheSearchWindowAndTheDiskBrowserMenus)
{
    QSet<qint32> resultItems;
    QSet<qint32> columnItems;
    QSet<qint32> browserItems;
    // Set inside the callback once results are there, so a window that never came up, or a search
    // that found nothing, cannot pass for a finished walk.
    bool searched = false;
    const QStringList shown = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::ToolsMenu), cmd(CommandId::ToolsSearch)});
        }, // Tools > Search
        [&](QWidget* window) {
            auto* search = qobject_cast<SearchWindow*>(window);
            if (!search) {
                ModalWindows::pressEscape(window);
                return;
            }
            searchForMp3(search);
            // A failed assertion in the helper returns from the helper alone; without this check
            // the walk would go on over an empty result list.
            if (::testing::Test::HasFatalFailure())
                return;
            searched = true;
            QTreeView* results = search->resultView();

            MenuWalk menu;
            menu.program = &program;
            menu.opener = &opener;
            // The first result's row, a file, wherever the sort has put it.
            menu.rightClick = [&] {
                // The name is matched in column 1 of the results, unlike the file lists, where it
                // is column 0.
                const QModelIndexList found = results->model()->match(results->model()->index(0, 1), Qt::DisplayRole,
                                                                      QStringLiteral("one.mp3"), 1, Qt::MatchExactly);
                ASSERT_FALSE(found.isEmpty());
                rightClick(results->viewport(), results->visualRect(found.front()).center());
            };
            menu.aspects = [&] {
                Aspects a;
                a[QStringLiteral("sort")] =
                    QStringLiteral("%1 %2").arg(search->results().sortKey()).arg(search->results().sortOrder());
                a[QStringLiteral("selection")] = QString::number(search->results().selectionSummary().count);
                a[QStringLiteral("columns")] = hiddenColumns(results->header());
                return a;
            };
            menu.table = {{SearchWindow::Execute, QStringLiteral("opener")},
                          {SearchWindow::OpenInExplorer, QStringLiteral("opener")},
                          {SearchWindow::Properties, QStringLiteral("window PropertiesDialog")},
                          {SearchWindow::SelectAll, QStringLiteral("change selection")},
                          {SearchWindow::InvertSelection, QStringLiteral("change selection")},
                          // Open in catalog: the disk browser on the entry's folder, whose menus are
                          // walked while it is open.
                          {SearchWindow::OpenInCatalog, QStringLiteral("window DiskBrowserWindow")},
                          {SearchWindow::CustomizeColumns, QStringLiteral("window CustomizeColumnsDialog")}};
            // One sort command for each column, made by the window's own function, so a column
            // added later gets its row here without a change to the table.
            for (int column = 0; column < Lists::SearchListColumnCount; ++column)
                menu.table.insert(SearchWindow::sortCommand(column), QStringLiteral("change sort"));
            // Choosing this item opens the browser, and the whole walk of its menus happens as the
            // answer; the browser is then closed, and the row's check of the window name follows.
            menu.answers.insert(SearchWindow::OpenInCatalog,
                                [&](QWidget* browser) { walkTheDiskBrowser(browser, program, opener, browserItems); });
            resultItems = menu.walk("the search results");

            // The result list's column menu: each column hidden, then shown again.
            for (qint32 id = cmd(CommandId::SearchHeaderFirst); id <= cmd(CommandId::SearchHeaderLast); ++id) {
                // The command for customizing opens a window and keeps the row it has above; it is
                // kept out of the set chosen twice.
                if (id != SearchWindow::CustomizeColumns) {
                    menu.table.insert(id, QStringLiteral("change columns"));
                    menu.twice.insert(id);
                }
            }
            // The same object walks the second menu: table and answers stay, just the way to open
            // the menu is replaced.
            menu.rightClick = [&] { UserActions::rightClickHeader(results->header()); };
            columnItems = menu.walk("the result list's column menu");
            // Ends the modal window, which lets the outer call return to the test.
            ModalWindows::pressEscape(search);
        },
        120000);
    EXPECT_EQ(shown.value(0), QStringLiteral("SearchWindow"));
    EXPECT_TRUE(searched);
    // The menus offered every command of the search window and the disk browser.
    for (const qint32 id :
         {cmd(CommandId::ViewExecute), cmd(CommandId::ViewOpenInExplorer), cmd(CommandId::ViewProperties),
          cmd(CommandId::SearchSelectAll), cmd(CommandId::SearchInvertSelection), cmd(CommandId::SearchOpenInCatalog)})
        EXPECT_TRUE(resultItems.contains(id)) << id;
    // walk() fails for an item without a row, but not for a row without an item. These checks
    // cover that other direction: a command dropped from a menu is found here.
    for (int column = 0; column < Lists::SearchListColumnCount; ++column)
        EXPECT_TRUE(resultItems.contains(SearchWindow::sortCommand(column))) << column;
    EXPECT_TRUE(columnItems.contains(SearchWindow::CustomizeColumns));
    for (const qint32 id :
         {cmd(CommandId::ViewExecute), cmd(CommandId::ViewOpenInExplorer), cmd(CommandId::ViewLargeIcons),
          cmd(CommandId::ViewSmallIcons), cmd(CommandId::ViewList), cmd(CommandId::ViewDetails),
          cmd(CommandId::ViewSortName), cmd(CommandId::ViewSortSize), cmd(CommandId::ViewSortType),
          cmd(CommandId::ViewSortModified), cmd(CommandId::ViewSortComment), cmd(CommandId::ViewSortDescription),
          cmd(CommandId::ViewSortTrack), cmd(CommandId::ViewSelectAll), cmd(CommandId::ViewInvertSelection),
          cmd(CommandId::ViewProperties), cmd(CommandId::TreeExecute), cmd(CommandId::TreeOpenInExplorer),
          cmd(CommandId::TreeProperties)})
        EXPECT_TRUE(browserItems.contains(id)) << id;
}

// The Categories menu is also the context menu of the location and contact trees: each item,
// on the root and on a node below it, does its work for the tree shown.
TEST_F(CommandWalk, EveryItemOfTheLocationAndContactTreeMenus)
{
    const struct {
        qint32 mode;
        const char* tree;
        const char* node;
        const char* kind;
    } trees[] = {{cmd(CommandId::TbLocations), "the location tree", "ID3", "location"},
                 {cmd(CommandId::TbContacts), "the contact tree", "ID1", "contact"}};
    for (const auto& t : trees) {
        for (const char* key : {"ID0", t.node}) {
            // Renaming and deleting are refused with a message on the root but do their work on a
            // node below it, so the expected results depend on this.
            const bool root = QString::fromLatin1(key) == u"ID0";
            UserActions::showNode(w, t.mode, QString::fromLatin1(key));
            MenuWalk menu;
            menu.program = &program;
            menu.opener = &opener;
            menu.aspects = [this] { return look(w); };
            // Shared by reading the menu, by each choice and by the preparation below. It clicks
            // the node by its key, wherever the sort has put it.
            menu.rightClick = [this, key] {
                CatTreePane* tree = w->catTreePane();
                rightClick(tree->viewport(),
                           tree->visualRect(tree->treeModel().indexOf(QString::fromLatin1(key))).center());
            };
            const QString kind = QString::fromLatin1(t.kind);
            menu.table = {{cmd(CommandId::CategoryQuickAdd), QStringLiteral("change tree")},
                          {cmd(CommandId::CategoryAdd), QStringLiteral("window NodePropertiesDialog")},
                          {cmd(CommandId::CategoryRename), root ? QStringLiteral("asks Cannot rename the root item")
                                                                : QStringLiteral("change name editor")},
                          {cmd(CommandId::CategoryDelete), root ? QStringLiteral("asks Cannot delete the root item")
                                                                : QStringLiteral("asks delete the selected ") + kind},
                          {cmd(CommandId::CategorySortByName), QStringLiteral("change tree")},
                          {cmd(CommandId::CategorySortByDisks), QStringLiteral("change tree")},
                          {cmd(CommandId::CategoryNormalMode), QStringLiteral("change check marks")},
                          {cmd(CommandId::CategoryAdvancedMode), QStringLiteral("change check marks")},
                          {cmd(CommandId::CategoryProperties), QStringLiteral("window NodePropertiesDialog")},
                          {cmd(CommandId::CategorySearch), QStringLiteral("window SearchWindow")}};
            // Sorted by the number of disks first, so that sorting by name changes the order.
            menu.prepare.insert(cmd(CommandId::CategorySortByName), [&menu] {
                UserActions::choosePopupItems(menu.rightClick, {cmd(CommandId::CategorySortByDisks)});
            });
            // The text is kept in a variable because walk() takes a plain C string; the converted
            // bytes live until the end of the call, which is as long as they are used.
            const QString where = QStringLiteral("%1, %2").arg(QString::fromLatin1(t.tree), kind);
            menu.walk(where.toUtf8().constData());
            // Renaming a node below the root leaves its editor open; it must be gone before the
            // next node is shown and clicked.
            closeEditors();
        }
    }
}

// Each item of a menu and of its submenus shows an underlined letter of its own there, which
// chooses it while the menu is open.
void expectAccessKeys(QMenu* menu, const QString& where)
{
    // Made anew for each menu, so a letter has to be unique among the items of one menu, while a
    // submenu may use it again.
    QMap<QString, QString> itemOfKey;
    for (QAction* a : menu->actions()) {
        // Hidden items are passed over, since they cannot clash with what the user sees.
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QString item = where + QStringLiteral(" > ") + a->text();
        // Takes the letter after the ampersand: "&Open" and "&Options" both give Alt+O, so the
        // second of them would be reported with the name of the first. A text without an ampersand
        // gives an empty sequence.
        const QKeySequence key = QKeySequence::mnemonic(a->text());
        EXPECT_FALSE(key.isEmpty()) << "without an access key: " << item.toStdString();
        if (!key.isEmpty()) {
            const QString other = itemOfKey.value(key.toString());
            EXPECT_TRUE(other.isEmpty()) << item.toStdString() << " has the access key of " << other.toStdString();
            itemOfKey.insert(key.toString(), item);
        }
        if (a->menu())
            expectAccessKeys(a->menu(), item);
    }
}

void expectAccessKeysOfPopup(const char* where, const std::function<void()>& rightClick)
{
    SCOPED_TRACE(where);
    // The menu is examined while it is open, as its items and their visibility are settled by what
    // was clicked.
    UserActions::lookAtPopup(rightClick, [where](QMenu* menu) { expectAccessKeys(menu, QString::fromLatin1(where)); });
}

// Every context menu as a right click opens it, and the drop-down of the toolbar's split button.
TEST_F(CommandWalk, EveryItemOfEveryContextMenuHasAnAccessKeyOfItsOwn)
{
    const auto onNode = [this](qint32 mode, const char* key) {
        return [this, mode, key] {
            UserActions::showNode(w, mode, QString::fromLatin1(key));
            CatTreePane* tree = w->catTreePane();
            rightClick(tree->viewport(),
                       tree->visualRect(tree->treeModel().indexOf(QString::fromLatin1(key))).center());
        };
    };
    // Goes back to the root of the categories each time, because the entries for the location and
    // contact trees run before these and leave another tree showing.
    const auto onDiskRow = [this](qint32 IDCD) {
        return [this, IDCD] {
            UserActions::showNode(w, cmd(CommandId::TbCategories), QStringLiteral("ID0"));
            rightClick(w->lists()->diskView()->viewport(), diskRowCentre(IDCD));
        };
    };
    const auto onFileRow = [this](const char* name) {
        return [this, name] {
            UserActions::showNode(w, cmd(CommandId::TbCategories), QStringLiteral("ID0"));
            showDisk(AssembledProgram::StickDisk);
            rightClick(w->lists()->fileView()->details()->viewport(), fileRowCentre(QString::fromLatin1(name)));
        };
    };
    // Takes the same node numbers as folderNodeCentre(): -1 for the root, 0 for the folder and 1
    // for the archive.
    const auto onFolderNode = [this](int node) {
        return [this, node] {
            UserActions::showNode(w, cmd(CommandId::TbCategories), QStringLiteral("ID0"));
            showDisk(AssembledProgram::StickDisk);
            rightClick(w->diskContentsPane()->treeView()->viewport(), folderNodeCentre(node));
        };
    };
    const struct {
        const char* where;
        std::function<void()> rightClick;
    } menus[] = {
        {"the category tree's root", onNode(cmd(CommandId::TbCategories), "ID0")},
        {"a category", onNode(cmd(CommandId::TbCategories), "ID2")},
        {"the location tree's root", onNode(cmd(CommandId::TbLocations), "ID0")},
        {"a location", onNode(cmd(CommandId::TbLocations), "ID3")},
        {"the contact tree's root", onNode(cmd(CommandId::TbContacts), "ID0")},
        {"a contact", onNode(cmd(CommandId::TbContacts), "ID1")},
        {"the disk list's row of a disk at hand", onDiskRow(AssembledProgram::StickDisk)},
        {"the disk list's row of a lent disk", onDiskRow(AssembledProgram::FolderDisk)},
        {"the file list's row of a folder", onFileRow("Music")},
        {"the file list's row of a file", onFileRow("notes.txt")},
        {"the file list below its rows",
         [this] {
             // Shows the disk without resetting the tree; the entries just above have left the
             // root of the categories in place.
             showDisk(AssembledProgram::StickDisk);
             QTreeView* details = w->lists()->fileView()->details();
             rightClick(details->viewport(),
                        QPoint(details->viewport()->width() / 2, details->viewport()->height() - 4));
         }},
        {"the folder tree's root", onFolderNode(-1)},
        {"the folder tree's folder", onFolderNode(0)},
        {"the folder tree's archive", onFolderNode(1)},
        {"the file list's column header",
         [this] { UserActions::rightClickHeader(w->lists()->fileView()->details()->header()); }},
        {"the disk list's column header", [this] { UserActions::rightClickHeader(w->lists()->diskView()->header()); }},
        {"the Add button's drop-down",
         [this] {
             // The command table says on which bar the Add button sits; if it is not ToolBar2,
             // ToolBar3 is taken.
             QToolBar* bar =
                 FindCommand(cmd(CommandId::TbAdd))->bar == CommandBar::ToolBar2 ? w->ToolBar2 : w->ToolBar3;
             QWidget* split = bar->widgetForAction(w->commandAction(cmd(CommandId::TbAdd)));
             // A left click on the arrow at the right edge, unlike the right clicks of the other
             // entries, since that is how a split button opens its list.
             QTest::mouseClick(split, Qt::LeftButton, {}, QPoint(split->width() - 4, split->height() / 2));
         }},
        {"the tray icon", [this] { Q_EMIT w->trayIcon()->activated(QSystemTrayIcon::Context); }},
    };
    for (const auto& m : menus)
        expectAccessKeysOfPopup(m.where, m.rightClick);

    // The search window's result list and column header, and the disk browser opened from a
    // result: its file list and folder tree.
    bool browsed = false;
    // The same nesting as in the walk of the search window: its menus are examined in the
    // callback, and the browser's in a second callback inside that one.
    ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::ToolsMenu), cmd(CommandId::ToolsSearch)});
        }, // Tools > Search
        [&](QWidget* window) {
            auto* search = qobject_cast<SearchWindow*>(window);
            if (!search) {
                ModalWindows::pressEscape(window);
                return;
            }
            searchForMp3(search);
            if (::testing::Test::HasFatalFailure())
                return;
            QTreeView* results = search->resultView();
            // Used three times: to examine the menu of the result, and then, through
            // choosePopupItems, to open the browser from it. The row is looked up again on each
            // call.
            const auto onResult = [results] {
                const QModelIndexList found = results->model()->match(results->model()->index(0, 1), Qt::DisplayRole,
                                                                      QStringLiteral("one.mp3"), 1, Qt::MatchExactly);
                ASSERT_FALSE(found.isEmpty());
                rightClick(results->viewport(), results->visualRect(found.front()).center());
            };
            expectAccessKeysOfPopup("the search window's result", onResult);
            expectAccessKeysOfPopup("the search window's column header",
                                    [results] { UserActions::rightClickHeader(results->header()); });
            ModalWindows::whileRunning(
                [&] { UserActions::choosePopupItems(onResult, {SearchWindow::OpenInCatalog}); },
                [&](QWidget* browser) {
                    auto* b = qobject_cast<DiskBrowserWindow*>(browser);
                    if (!b) {
                        ModalWindows::pressEscape(browser);
                        return;
                    }
                    // Reached only if the search window opened, the search found files and the
                    // browser came up, so the check at the end covers the whole chain.
                    browsed = true;
                    QTreeView* details = b->fileView()->details();
                    expectAccessKeysOfPopup("the disk browser's file list", [details] {
                        const QModelIndexList found =
                            details->model()->match(details->model()->index(0, 0), Qt::DisplayRole,
                                                    QStringLiteral("one.mp3"), 1, Qt::MatchExactly);
                        ASSERT_FALSE(found.isEmpty());
                        rightClick(details->viewport(), details->visualRect(found.front()).center());
                    });
                    for (const int node : {0, 1}) {
                        expectAccessKeysOfPopup("the disk browser's folder tree", [b, node] {
                            QTreeView* tree = b->treeView();
                            const QModelIndex top = tree->model()->index(0, 0);
                            tree->expand(top);
                            QApplication::processEvents();
                            rightClick(tree->viewport(), tree->visualRect(tree->model()->index(node, 0, top)).center());
                        });
                    }
                    // The browser has to close first, as it was opened from the search window,
                    // which is closed after the inner call has returned.
                    ModalWindows::pressEscape(b);
                },
                60000);
            ModalWindows::pressEscape(search);
        },
        120000);
    EXPECT_TRUE(browsed);
}

} // namespace
