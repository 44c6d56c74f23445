// The marks and pictures of the menus as the assembled program builds them: the radio items of
// an exclusive group draw radio marks in every menu (the View menu's tree kinds and drive-type
// filters, the Categories menu, the sort and view submenus) and keep their mark where the
// program puts it, and the context menus of the file lists, the folder trees and the search
// results show the picture that the main window's menus and toolbar show for the same command.

#include "access/AccessPasswords.h"
#include "browse/windows/DiskBrowserWindow.h"
#include "browse/windows/DiskContentsPane.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/CommandTable.h"
#include "mainwindow/windows/MainWindow.h"
#include "search/SearchResultModel.h"
#include "search/windows/SearchWindow.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/IconThemes.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QSet>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <vector>

namespace {

using CheckType = QStyleOptionMenuItem::CheckType;

// The mark the style is asked to draw for each item of a menu as the menu paints itself, by the
// item's text (without its key).
class DrawnMarks : public QProxyStyle {
public:
    mutable QHash<QString, CheckType> marks;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuItem) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option))
                marks.insert(item->text.section(u'\t', 0, 0), item->checkType);
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

QHash<QString, CheckType> marksDrawn(QMenu* menu)
{
    DrawnMarks style;
    menu->setStyle(&style);
    menu->adjustSize();
    menu->grab();
    menu->setStyle(nullptr);
    return style.marks;
}

// Every shown item of the menu draws a radio mark when it is one of an exclusive group, a check
// box when it can be checked otherwise, and no mark else. Returns how many radio marks it drew.
int expectMarks(QMenu* menu)
{
    SCOPED_TRACE(menu->title().toStdString());
    const QHash<QString, CheckType> drawn = marksDrawn(menu);
    int radios = 0;
    for (QAction* item : menu->actions()) {
        if (!item->isVisible() || item->isSeparator() || item->menu())
            continue;
        const bool radio = item->actionGroup() && item->actionGroup()->isExclusive();
        const CheckType expected = radio                 ? QStyleOptionMenuItem::Exclusive
                                   : item->isCheckable() ? QStyleOptionMenuItem::NonExclusive
                                                         : QStyleOptionMenuItem::NotCheckable;
        EXPECT_TRUE(drawn.contains(item->text())) << item->text().toStdString();
        EXPECT_EQ(drawn.value(item->text()), expected) << item->text().toStdString();
        radios += radio ? 1 : 0;
    }
    return radios;
}

class MenuMarksAndPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.start());
        w = program.mainWindow();
        w->resize(1200, 760);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // The stick's contents in the pane: the folder Music and the file notes.txt at its root.
        UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
    }

    QPoint fileRow(QTreeView* details, const QString& name) const
    {
        const QModelIndexList found =
            details->model()->match(details->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        EXPECT_FALSE(found.isEmpty()) << name.toStdString();
        return found.isEmpty() ? QPoint() : details->visualRect(found.front()).center();
    }
    QPoint folderNode(QTreeView* tree, int child) const
    {
        const QModelIndex top = tree->model()->index(0, 0);
        tree->expand(top);
        QApplication::processEvents();
        return tree->visualRect(child < 0 ? top : tree->model()->index(child, 0, top)).center();
    }

    // Every item of the menu and of its submenus shows the picture that the main window's
    // menus and toolbar show for its command (none for a command without one, or for an item
    // that is no command of the main window). The commands whose pictures it showed.
    QSet<qint32> expectCommandPictures(QMenu* menu) const
    {
        QSet<qint32> shown;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator() || !item->isVisible())
                continue;
            if (item->menu()) {
                shown += expectCommandPictures(item->menu());
                continue;
            }
            const qint32 id = item->data().toInt();
            const QAction* command = w->commandAction(id);
            const QImage expected = command ? IconThemes::picture(command->icon()) : QImage();
            EXPECT_EQ(IconThemes::picture(item->icon()), expected) << id << " " << item->text().toStdString();
            if (IconThemes::drawsSomething(expected) && IconThemes::picture(item->icon()) == expected)
                shown << id;
        }
        return shown;
    }

    // The icon theme of a bare window manager, with the program's own behind it, before the
    // program starts.
    DesktopIconTheme desktop{QStringLiteral("hicolor")};
    AssembledProgram program;
    MainWindow* w = nullptr;
};

TEST_F(MenuMarksAndPictures, TheRadioItemsOfAGroupDrawRadioMarksInEveryMenu)
{
    // The radio items of the table, group by group: each group one exclusive group of its own.
    const std::vector<std::vector<qint32>> groups{
        {cmd(CommandId::FullAccess), cmd(CommandId::ReadOnlyAccess)},
        {cmd(CommandId::CategoryNormalMode), cmd(CommandId::CategoryAdvancedMode)},
        {cmd(CommandId::ViewCategories), cmd(CommandId::ViewLocations), cmd(CommandId::ViewContacts)},
        {cmd(CommandId::ViewAllTypes), cmd(CommandId::ViewFloppy), cmd(CommandId::ViewFixed),
         cmd(CommandId::ViewRemote), cmd(CommandId::ViewCdRom), cmd(CommandId::ViewRemovable),
         cmd(CommandId::ViewRamDisk), cmd(CommandId::ViewFolder), cmd(CommandId::ViewUnknown)},
        {cmd(CommandId::DiskSortName),        cmd(CommandId::DiskSortDiskID),   cmd(CommandId::DiskSortDiskNo),
         cmd(CommandId::DiskSortCategory),    cmd(CommandId::DiskSortLocation), cmd(CommandId::DiskSortComment),
         cmd(CommandId::DiskSortFolders),     cmd(CommandId::DiskSortFiles),    cmd(CommandId::DiskSortDataSize),
         cmd(CommandId::DiskSortFreeSpace),   cmd(CommandId::DiskSortCapacity), cmd(CommandId::DiskSortDriveLetter),
         cmd(CommandId::DiskSortLabel),       cmd(CommandId::DiskSortDiskType), cmd(CommandId::DiskSortFileSystem),
         cmd(CommandId::DiskSortSerial),      cmd(CommandId::DiskSortComputer), cmd(CommandId::DiskSortScanDate),
         cmd(CommandId::DiskSortDescription), cmd(CommandId::DiskSortLoan)},
        {cmd(CommandId::ViewLargeIcons), cmd(CommandId::ViewSmallIcons), cmd(CommandId::ViewList),
         cmd(CommandId::ViewDetails)},
        {cmd(CommandId::ViewSortTrack), cmd(CommandId::ViewSortName), cmd(CommandId::ViewSortSize),
         cmd(CommandId::ViewSortType), cmd(CommandId::ViewSortModified), cmd(CommandId::ViewSortComment),
         cmd(CommandId::ViewSortDescription)},
    };
    QSet<const QActionGroup*> seen;
    for (const std::vector<qint32>& ids : groups) {
        const QActionGroup* group = w->commandAction(ids.front())->actionGroup();
        ASSERT_NE(group, nullptr) << ids.front();
        EXPECT_TRUE(group->isExclusive()) << ids.front();
        EXPECT_EQ(group->actions().size(), qsizetype(ids.size())) << ids.front();
        for (const qint32 id : ids)
            EXPECT_EQ(w->commandAction(id)->actionGroup(), group) << id;
        EXPECT_FALSE(seen.contains(group)) << ids.front();
        seen << group;
    }
    for (const CommandRow& row : MainCommandTable()) {
        if (row.type != ControlType::RadioItem) {
            EXPECT_EQ(w->commandAction(row.id)->actionGroup(), nullptr) << row.id;
        }
    }

    // What the style draws in the menus of the menu bar and the disk list's sort menu: the
    // checked tree kind and drive-type filter, the category mode and the access mode among them.
    int radios = 0;
    for (const qint32 menu : {cmd(CommandId::AccessModeMenu), cmd(CommandId::CategoriesMenu), cmd(CommandId::ViewMenu),
                              cmd(CommandId::DiskListSortMenu)})
        radios += expectMarks(w->commandMenu(menu));
    EXPECT_GE(radios, 2 + 2 + 3 + 1 + 20);

    // The contents pane's file list: its View and Sort by submenus.
    QTreeView* details = w->lists()->fileView()->details();
    int paneRadios = 0;
    UserActions::lookAtPopup(
        [&] {
            QTest::mouseClick(details->viewport(), Qt::RightButton, {}, fileRow(details, QStringLiteral("notes.txt")));
        },
        [&](QMenu* menu) {
            for (QAction* item : menu->actions())
                if (item->menu())
                    paneRadios += expectMarks(item->menu());
        });
    EXPECT_EQ(paneRadios, 4 + 7);
}

// A radio item whose command changes nothing (Full access, its login cancelled) leaves the
// marks of its group as they were: the group's own move of the mark away from the checked item
// is undone too.
TEST_F(MenuMarksAndPictures, ARadioItemWhoseCommandChangesNothingLeavesItsGroupsMarkWhereItWas)
{
    // Full access asks for a password; read-only access does not.
    AccessPasswords::StoreAccessOptions(true, QStringLiteral("secret"), std::nullopt);
    QAction* full = w->commandAction(cmd(CommandId::FullAccess));
    QAction* readOnly = w->commandAction(cmd(CommandId::ReadOnlyAccess));
    UserActions::chooseFromMenus(w, {cmd(CommandId::FileMenu), cmd(CommandId::AccessModeMenu),
                                     cmd(CommandId::ReadOnlyAccess)}); // File > Access mode > Read-only access
    ASSERT_TRUE(readOnly->isChecked());
    ASSERT_FALSE(full->isChecked());

    const QStringList windows = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(
                w, {cmd(CommandId::FileMenu), cmd(CommandId::AccessModeMenu), cmd(CommandId::FullAccess)});
        },
        [](QWidget* login) { ModalWindows::pressEscape(login); });
    EXPECT_EQ(windows, QStringList{QStringLiteral("LoginDialog")});
    EXPECT_TRUE(readOnly->isChecked());
    EXPECT_FALSE(full->isChecked());
}

TEST_F(MenuMarksAndPictures, TheContextMenusOfFilesAndFoldersShowTheirCommandsPictures)
{
    // The contents pane: the file list on a folder, the folder tree on its root and on a folder.
    QTreeView* details = w->lists()->fileView()->details();
    QTreeView* tree = w->diskContentsPane()->treeView();
    const auto look = [&](QSet<qint32>& shown, const std::function<void()>& rightClick) {
        UserActions::lookAtPopup(rightClick, [&](QMenu* menu) { shown += expectCommandPictures(menu); });
    };
    QSet<qint32> pane;
    look(pane, [&] {
        QTest::mouseClick(details->viewport(), Qt::RightButton, {}, fileRow(details, QStringLiteral("Music")));
    });
    look(pane, [&] { QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, folderNode(tree, -1)); });
    look(pane, [&] { QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, folderNode(tree, 0)); });
    EXPECT_EQ(pane, (QSet<qint32>{cmd(CommandId::ViewOpenInExplorer), cmd(CommandId::ViewSearchFolder),
                                  cmd(CommandId::ViewProperties), cmd(CommandId::TreeOpenInExplorer),
                                  cmd(CommandId::TreeSearch), cmd(CommandId::TreeProperties)}));

    // The search window's results, and the disk browser opened from them on a file's folder.
    QSet<qint32> results;
    QSet<qint32> browser;
    const QStringList windows = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::ToolsMenu), cmd(CommandId::ToolsSearch)});
        }, // Tools > Search
        [&](QWidget* window) {
            auto* search = qobject_cast<SearchWindow*>(window);
            ASSERT_NE(search, nullptr);
            QTest::mouseClick(search->searchText(), Qt::LeftButton);
            QTest::keyClicks(search->searchText(), QStringLiteral("mp3"));
            QTest::mouseClick(search->bnSearch, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !search->running() && search->results().rowCount() > 0; }));
            QTreeView* view = search->resultView();
            const QPoint first = view->visualRect(view->model()->index(0, 1)).center();
            look(results, [&] { QTest::mouseClick(view->viewport(), Qt::RightButton, {}, first); });
            ModalWindows::whileRunning(
                [&] {
                    UserActions::choosePopupItems(
                        [&] { QTest::mouseClick(view->viewport(), Qt::RightButton, {}, first); },
                        {SearchWindow::OpenInCatalog});
                },
                [&](QWidget* opened) {
                    auto* b = qobject_cast<DiskBrowserWindow*>(opened);
                    ASSERT_NE(b, nullptr);
                    QTreeView* files = b->fileView()->details();
                    look(browser, [&] {
                        QTest::mouseClick(files->viewport(), Qt::RightButton, {},
                                          files->visualRect(files->model()->index(0, 0)).center());
                    });
                    look(browser, [&] {
                        QTest::mouseClick(b->treeView()->viewport(), Qt::RightButton, {}, folderNode(b->treeView(), 0));
                    });
                    ModalWindows::pressEscape(b);
                });
            ModalWindows::pressEscape(search);
        },
        60000);
    EXPECT_EQ(windows, QStringList{QStringLiteral("SearchWindow")});
    EXPECT_EQ(results, (QSet<qint32>{cmd(CommandId::ViewOpenInExplorer), cmd(CommandId::ViewProperties)}));
    EXPECT_EQ(browser, (QSet<qint32>{cmd(CommandId::ViewOpenInExplorer), cmd(CommandId::ViewProperties),
                                     cmd(CommandId::TreeOpenInExplorer), cmd(CommandId::TreeProperties)}));
}

} // namespace
