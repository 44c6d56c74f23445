// The column menus of the main window's lists run their items as the window's commands: the
// command of a column is numbered by the column, its check mark decides whether it is shown; and
// the widths a start keeps are those the user gave.

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "lists/ListColumns.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/ListHeader.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/HeaderMenus.h"
#include "mainwindow/windows/MainWindow.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/UserActions.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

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

    // "Location" is column 16, wherever it stands; its item hides it and shows it again with the
    // width it had.
    const qint32 locationCommand = HeaderMenus::DiskColumnCommand(box + 1);
    std::unique_ptr<QMenu> menu(disks->columnMenu(nullptr));
    QAction* location = itemOf(*menu, locationCommand);
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->iconText(), Lists::DiskListColumns().caption(box));
    location->trigger();
    EXPECT_TRUE(header->isSectionHidden(box));
    EXPECT_FALSE(w.commands().checked(locationCommand));
    menu.reset(disks->columnMenu(nullptr));
    EXPECT_FALSE(itemOf(*menu, locationCommand)->isChecked());
    itemOf(*menu, locationCommand)->trigger();
    EXPECT_FALSE(header->isSectionHidden(box));
    EXPECT_EQ(header->sectionSize(box), width);
    EXPECT_TRUE(w.commands().checked(locationCommand));

    // The file list's Size by its command; every column may be hidden, the first too.
    Lists::ListHeader* files = w.lists()->fileView()->columns();
    std::unique_ptr<QMenu> fileMenu(files->columnMenu(nullptr));
    for (int column = 1; column <= HeaderMenus::FileColumns; ++column) {
        if (QAction* item = itemOf(*fileMenu, HeaderMenus::FileColumnCommand(column)); item && item->isChecked())
            item->trigger();
    }
    for (int c = 0; c < 7; ++c)
        EXPECT_TRUE(files->isColumnHidden(c)) << c;
    fileMenu.reset(files->columnMenu(nullptr));
    itemOf(*fileMenu, HeaderMenus::FileColumnCommand(int(Lists::FileColumn::Size) + 1))->trigger();
    EXPECT_FALSE(files->isColumnHidden(int(Lists::FileColumn::Size)));
    EXPECT_TRUE(files->isColumnHidden(int(Lists::FileColumn::Name)));
    SettingsStore::setFilePath(QString());
}

} // namespace

namespace {

// The file list's Name column grew for one long file name, and the user gave no column a width:
// closing the window keeps the column's default width, and the next start lays it out afresh for
// the names it shows then, instead of bringing the long name's width back at every start.
TEST(MainWindowColumnWidths, AColumnGrownForALongNameIsNotKeptForTheNextStart)
{
    AssembledProgram program;
    program.changeCatalog(QStringLiteral("UPDATE Elements SET ElementName = '%1' WHERE ElementName = 'notes.txt'")
                              .arg(QStringLiteral("A very long name of a file ").repeated(6)));
    const int name = int(Lists::FileColumn::Name);
    const double defaultWidth = Lists::FileListColumns()[size_t(name)].defaultWidth;
    const auto nameWidth = [name](MainWindow* w) {
        return w->lists()->fileView()->columns()->header()->sectionSize(name);
    };

    ASSERT_TRUE(program.start());
    MainWindow* w = program.mainWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const int before = nameWidth(w);
    UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nameWidth(w) > before + 300; }));
    const int grown = nameWidth(w);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Lists::readColumnLayout(Lists::FileListColumns()).width(name), defaultWidth);

    // The next start shows a disk of short names.
    ASSERT_TRUE(program.start());
    w = program.mainWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    UserActions::clickDiskRow(w, AssembledProgram::FolderDisk);
    QApplication::processEvents();
    EXPECT_LT(nameWidth(w), grown - 300);
}

} // namespace
