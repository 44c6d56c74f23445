// The column menus of the main window's lists run their items as the window's commands: the
// command of a column is numbered by the column, its check mark decides whether it is shown.

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "lists/ListColumns.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/ListHeader.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/windows/MainWindow.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QAction* itemOf(QMenu& menu, qint32 id)
{
    for (QAction* a : menu.actions())
        if (a->property("commandId").toInt() == id)
            return a;
    return nullptr;
}

TEST(MainWindowColumnMenus, ColumnItemsRunTheirCommandsByColumnWhateverTheOrderOnScreen)
{
    QTemporaryDir dir;
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
    ErrorHandling::resetState();
    MainWindow w;
    Lists::ListHeader* disks = w.lists()->diskView()->columns();
    QHeaderView* header = disks->header();
    const int box = int(Lists::DiskColumn::Box);
    const int width = header->sectionSize(box);

    // "Location" is column 16 (10216), wherever it stands; its item hides it and shows it again
    // with the width it had.
    std::unique_ptr<QMenu> menu(disks->columnMenu(nullptr));
    QAction* location = itemOf(*menu, 10216);
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->iconText(), Lists::DiskListColumns().caption(box));
    location->trigger();
    EXPECT_TRUE(header->isSectionHidden(box));
    EXPECT_FALSE(w.commands().checked(10216));
    menu.reset(disks->columnMenu(nullptr));
    EXPECT_FALSE(itemOf(*menu, 10216)->isChecked());
    itemOf(*menu, 10216)->trigger();
    EXPECT_FALSE(header->isSectionHidden(box));
    EXPECT_EQ(header->sectionSize(box), width);
    EXPECT_TRUE(w.commands().checked(10216));

    // The file list's Size (10102) by its command; every column may be hidden, the first too.
    Lists::ListHeader* files = w.lists()->fileView()->columns();
    std::unique_ptr<QMenu> fileMenu(files->columnMenu(nullptr));
    for (const qint32 id : {10101, 10102, 10103, 10104, 10106, 10107, 10108}) {
        if (QAction* item = itemOf(*fileMenu, id); item && item->isChecked())
            item->trigger();
    }
    for (int c = 0; c < 7; ++c)
        EXPECT_TRUE(files->isColumnHidden(c)) << c;
    fileMenu.reset(files->columnMenu(nullptr));
    itemOf(*fileMenu, 10102)->trigger();
    EXPECT_FALSE(files->isColumnHidden(int(Lists::FileColumn::Size)));
    EXPECT_TRUE(files->isColumnHidden(int(Lists::FileColumn::Name)));
    SettingsStore::setFilePath(QString());
}

} // namespace
