// The sort switches with the check marks of the main window's sort commands, the sort
// commands of the file lists, and the view modes of the main window's file list.

#include "ListTestSupport.h"

#include "lists/ListCommands.h"
#include "lists/ListSort.h"

namespace {

using Lists::FileColumn;

// Switches the sort column or view mode of a list and checks that the matching command, and no
// other of its group, carries the check mark in the main window's frame. ListCatalog installs
// window and frame before a test starts, so the Lists functions reach them through the installed
// objects. The tests of the disk list must first add disks and call show to fill it. Afterwards
// they compare the marks recorded in frame.checked with the list's own sort key and order.
class SortSwitchTest : public ListCatalog {
protected:
    static QList<qint32> ids(const auto& commands) { return QList<qint32>(commands.begin(), commands.end()); }

    // A second pane, built with false where window.pane is built with true; sorting it must not
    // touch the frame.
    ContentsPane browser{false};
};

TEST_F(SortSwitchTest, TheMainFileListsSortCommandFollowsItsSortColumn)
{
    ContentsPane& main = window.pane;
    main.list.setRows({}, true);
    Lists::SwitchSort(int(FileColumn::Size), main);
    // checkedOf returns every checked id of the group, so equality with a one-element list also
    // proves that the other sort commands are unchecked.
    EXPECT_EQ(frame.checkedOf(ids(Lists::Cmd::FileListSort)), QList<qint32>{cmd(CommandId::ViewSortSize)});
    EXPECT_EQ(main.list.sortOrder(), 0);
    Lists::SwitchSort(int(FileColumn::Size), main);
    EXPECT_EQ(frame.checkedOf(ids(Lists::Cmd::FileListSort)), QList<qint32>{cmd(CommandId::ViewSortSize)});
    EXPECT_EQ(main.list.sortOrder(), 1);
    // A column outside the list leaves every command unchecked.
    Lists::SwitchSort(9, main);
    EXPECT_TRUE(frame.checkedOf(ids(Lists::Cmd::FileListSort)).isEmpty());

    // The handlers of the sort commands: the current column reverses the order.
    Lists::sortFilesByComment(main);
    EXPECT_EQ(frame.checkedOf(ids(Lists::Cmd::FileListSort)), QList<qint32>{cmd(CommandId::ViewSortComment)});
    EXPECT_EQ(main.list.sortKey(), int(FileColumn::Comment));
    Lists::sortFilesByComment(main);
    EXPECT_EQ(main.list.sortOrder(), 1);
    Lists::sortFilesByTrackNumber(main);
    EXPECT_EQ(frame.checkedOf(ids(Lists::Cmd::FileListSort)), QList<qint32>{cmd(CommandId::ViewSortTrack)});
    EXPECT_EQ(main.list.sortKey(), int(FileColumn::Track));
}

TEST_F(SortSwitchTest, TheDiskBrowsersListChangesNoCheckMarkOfTheMainWindow)
{
    Lists::SwitchSort(int(FileColumn::Name), window.pane);
    // A copy, and the whole map is compared later: even a new entry holding false, which shows no
    // mark, would make the two differ.
    const auto before = frame.checked;
    Lists::sortFilesByDate(browser);
    Lists::SwitchSort(int(FileColumn::Type), browser);
    EXPECT_EQ(frame.checked, before);
    EXPECT_EQ(browser.list.sortKey(), int(FileColumn::Type));
}

TEST_F(SortSwitchTest, TheDiskListsSortCommandFollowsItsSortColumn)
{
    addDisk(1, 2);
    addDisk(2, 3);
    show(Categories);
    const struct {
        int column;
        qint32 command;
    } cases[] = {{4, cmd(CommandId::DiskSortComment)}, {5, cmd(CommandId::DiskSortCategory)},
                 {6, cmd(CommandId::DiskSortLoan)},    {15, cmd(CommandId::DiskSortLocation)},
                 {0, cmd(CommandId::DiskSortName)},    {19, cmd(CommandId::DiskSortFreeSpace)}};
    for (const auto& c : cases) {
        Lists::SwitchSortDisk(c.column, false);
        EXPECT_EQ(frame.checkedOf(ids(Lists::Cmd::DiskListSort)), QList<qint32>{c.command}) << c.column;
        EXPECT_EQ(window.disks.sortKey(), c.column);
    }
    // Column 19 is still current from the last case, so this switch keeps the column and flips the
    // order from 0 to 1.
    Lists::SwitchSortDisk(19, false);
    EXPECT_EQ(window.disks.sortOrder(), 1);
}

TEST_F(SortSwitchTest, ASavedSortIsRestoredBySwitchingOnceFromTheOppositeOrder)
{
    addDisk(1, 2);
    setDisk(1, QStringLiteral("FolderName"), QStringLiteral("b"));
    addDisk(2, 3);
    setDisk(2, QStringLiteral("FolderName"), QStringLiteral("a"));
    show(Categories);
    // Saved: descending by name.
    window.disks.setSortState(0, ListSort::opposite(1));
    // The state now holds column 0 with order opposite(1) = 0, so switching to the same column
    // flips it to 1, descending. ID1 is named b and ID2 a, so descending puts ID1 first; setting
    // order 1 directly would have ended ascending.
    Lists::SwitchSortDisk(0, true);
    EXPECT_EQ(window.keys(), QStringLiteral("ID1 ID2"));
    EXPECT_EQ(window.disks.headerData(0, Qt::Horizontal, ListRoles::SortPictureRole).toInt(), 1);
    // A refill sorts again in the same column and order.
    Lists::FillDriveList(QStringLiteral("ALL"), QStringLiteral("ID0"));
    window.disks.resort(true);
    EXPECT_EQ(window.keys(), QStringLiteral("ID1 ID2"));
    EXPECT_EQ(window.disks.sortOrder(), 1);
}

TEST_F(SortSwitchTest, SwitchViewSetsTheViewAndItsCheckMark)
{
    Lists::SwitchView(1);
    EXPECT_EQ(window.pane.view, 1);
    EXPECT_EQ(frame.checkedOf(ids(Lists::Cmd::ViewModes)), QList<qint32>{cmd(CommandId::ViewSmallIcons)});
    Lists::SwitchView(3);
    EXPECT_EQ(window.pane.view, 3);
    EXPECT_EQ(frame.checkedOf(ids(Lists::Cmd::ViewModes)), QList<qint32>{cmd(CommandId::ViewDetails)});
}

} // namespace
