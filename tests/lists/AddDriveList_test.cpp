// Putting one disk into the disk list: after a scan, a rescan or a disk entered by hand, in
// place or by moving the main window's view; and a disk whose filing changed.

#include "ListTestSupport.h"

#include "core/DriveInfo.h"
#include "scan/Scanner.h"
#include "state/CommandNumbers.h"
#include "support/TestCatalog.h"

#include <QSignalSpy>

namespace {

class AddDriveListTest : public ListCatalog {
protected:
    void TearDown() override
    {
        Scanner::IDCDCounter = 0;
        ListCatalog::TearDown();
    }

    // A disk just stored by a scan: filed under the default nodes until AddDriveList files it.
    static void stored(int IDCD, const QString& driveType = QStringLiteral("CDROM"), bool isFolder = false)
    {
        addDisk(IDCD, 1, 1, -1, driveType, isFolder);
        Scanner::IDCDCounter = IDCD;
    }

    void add(QString cat, const QString& bor, const QString& box, bool select, bool update = false,
             const QString& oldKey = QString())
    {
        Lists::AddDriveList(Scanner::IDCDCounter, cat, bor, box, select, update, oldKey);
        lastCat = cat;
    }

    static QString filing(int IDCD)
    {
        Statement s = CatalogDatabase.prepare(QStringLiteral("SELECT IDC, IDX, IDB FROM CDs WHERE IDCD = ?"));
        s.bind(1, IDCD);
        if (!s.step())
            return QStringLiteral("<none>");
        return QStringLiteral("%1 %2 %3").arg(s.columnInt(0)).arg(s.columnInt(1)).arg(s.columnInt(2));
    }

    QString lastCat;
};

TEST_F(AddDriveListTest, ADiskOfTheListShownIsAddedInPlace)
{
    addDisk(1, 2);
    show(Categories);
    window.calls.clear();
    stored(5);
    QSignalSpy scrolled(&window.disks, &Lists::DiskListModel::scrollRequested);
    add(QStringLiteral("ID2"), QString(), QStringLiteral("ID3"), true);

    EXPECT_EQ(filing(5), QStringLiteral("2 3 -1"));
    EXPECT_EQ(window.keys(), QStringLiteral("ID1 ID5"));
    EXPECT_EQ(window.cell(QStringLiteral("ID5"), Lists::DiskColumn::Category), QStringLiteral("Music"));
    EXPECT_EQ(window.calls, (QStringList{"UpdateCounters", "MenuNoBorrow", "PreFillTree ID5"}));
    ASSERT_EQ(scrolled.count(), 1);
    EXPECT_EQ(scrolled.at(0).at(0).toModelIndex().data(ListRoles::KeyRole).toString(), QStringLiteral("ID5"));
    EXPECT_EQ(window.disks.selectedKey(), QStringLiteral("ID5"));
    // The tree's counts follow: the root and Music hold both disks.
    EXPECT_EQ(window.tree.countOf(QStringLiteral("ID2")), 2);
    EXPECT_EQ(lastCat, QStringLiteral("ID2"));
}

TEST_F(AddDriveListTest, WithoutSelectDiskTheRowIsOnlyScrolledTo)
{
    show(Categories);
    window.calls.clear();
    stored(5);
    QSignalSpy scrolled(&window.disks, &Lists::DiskListModel::scrollRequested);
    add(QStringLiteral("ID1"), QStringLiteral("ID1"), QString(), false);
    EXPECT_EQ(filing(5), QStringLiteral("1 1 1"));
    EXPECT_EQ(scrolled.count(), 1);
    EXPECT_TRUE(window.disks.selectedKey().isEmpty());
    EXPECT_FALSE(window.calls.contains(QStringLiteral("PreFillTree ID5")));
}

TEST_F(AddDriveListTest, TheFirstDiskOfAKindShowsItsButton)
{
    show(Categories);
    stored(5, QStringLiteral("FIXED"), true);
    add(QStringLiteral("ID1"), QString(), QString(), false);
    EXPECT_TRUE(frame.visible.value(cmd(CommandId::TbFolder)));
    // Also when the view has to move to show it.
    show(Categories, QStringLiteral("ID0"), QStringLiteral("FOLDER"));
    stored(6, QStringLiteral("RAMDISK"));
    add(QStringLiteral("ID1"), QString(), QString(), false);
    EXPECT_TRUE(frame.visible.value(cmd(CommandId::TbRamDisk)));
    EXPECT_EQ(ViewState::CurrentDType, QStringLiteral("RAMDISK"));
    EXPECT_EQ(frame.checkedOf({cmd(CommandId::TbAllTypes), cmd(CommandId::TbFolder), cmd(CommandId::TbRamDisk)}),
              QList<qint32>{cmd(CommandId::TbRamDisk)});
    EXPECT_EQ(window.keys(), QStringLiteral("ID6"));
}

TEST_F(AddDriveListTest, ADiskStoredWhileLocationsAreShownMovesTheViewToTheCategoriesRoot)
{
    addNode(Categories, 7, QStringLiteral("Jazz"), 2);
    show(Locations, QStringLiteral("ID2"));
    window.calls.clear();
    stored(5);
    add(QStringLiteral("ID7"), QString(), QStringLiteral("ID2"), true);
    EXPECT_EQ(ViewState::CurrentTreeMode, QStringLiteral("Categories"));
    EXPECT_EQ(window.tree.mode(), Categories);
    EXPECT_EQ(frame.checkedOf({cmd(CommandId::TbCategories), cmd(CommandId::TbLocations), cmd(CommandId::TbContacts)}),
              QList<qint32>{cmd(CommandId::TbCategories)});
    EXPECT_TRUE(window.calls.contains(QStringLiteral("CategoryCaption 0")));
    EXPECT_TRUE(window.calls.contains(QStringLiteral("CheckTab ALL ID0 1 0")));
    EXPECT_EQ(ViewState::CurrentNodeKey, QStringLiteral("ID0"));
    EXPECT_EQ(window.keys(), QStringLiteral("ID5"));
    EXPECT_EQ(window.disks.selectedKey(), QStringLiteral("ID5"));
}

TEST_F(AddDriveListTest, ADiskOfAnotherNodeOrKindMovesTheViewThere)
{
    addNode(Categories, 7, QStringLiteral("Jazz"), 3);
    addDisk(1, 3);
    show(Categories, QStringLiteral("ID3"));
    window.calls.clear();
    stored(5);
    add(QStringLiteral("ID7"), QString(), QString(), true);
    EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID7"));
    EXPECT_TRUE(window.calls.contains(QStringLiteral("CheckTab ALL ID7 0 0")));
    EXPECT_EQ(window.keys(), QStringLiteral("ID5"));

    // Advanced mode moves to the sub-category as well.
    Lists::SubtreeMode = true;
    show(Categories, QStringLiteral("ID3"));
    stored(6);
    add(QStringLiteral("ID7"), QString(), QString(), false);
    EXPECT_EQ(ViewState::CurrentNodeKey, QStringLiteral("ID7"));
    EXPECT_EQ(window.keys(), QStringLiteral("ID5 ID6"));

    // A filter of another kind becomes the disk's kind; the node stays at the root.
    show(Categories, QStringLiteral("ID0"), QStringLiteral("CDROM"));
    window.calls.clear();
    stored(8, QStringLiteral("FIXED"));
    add(QStringLiteral("ID2"), QString(), QString(), false);
    EXPECT_EQ(window.calls.filter(QStringLiteral("CheckTab")), QStringList{"CheckTab FIXED ID0 0 0"});
    EXPECT_EQ(window.keys(), QStringLiteral("ID8"));
}

TEST_F(AddDriveListTest, ARescanReplacesTheOldRow)
{
    addDisk(1, 2, 3, 1);
    addDisk(2, 2);
    show(Categories);
    // The rescan stored the new disk with the old one's filing and deleted the old one.
    addDisk(9, 2, 3, 1);
    exec(QStringLiteral("DELETE FROM CDs WHERE IDCD = 1"));
    Scanner::IDCDCounter = 9;
    QSignalSpy scrolled(&window.disks, &Lists::DiskListModel::scrollRequested);
    add(QString(), QString(), QString(), true, true, QStringLiteral("ID1"));
    EXPECT_EQ(lastCat, QStringLiteral("ID2"));
    EXPECT_EQ(window.keys(), QStringLiteral("ID2 ID9"));
    EXPECT_EQ(scrolled.count(), 1);
    // The filing is the rescan's own: nothing was written.
    EXPECT_EQ(filing(9), QStringLiteral("2 3 1"));

    // The old disk's row may be missing (it was of another filter): nothing fails.
    addDisk(10, 2);
    Scanner::IDCDCounter = 10;
    add(QString(), QString(), QString(), false, true, QStringLiteral("ID77"));
    EXPECT_EQ(window.keys(), QStringLiteral("ID2 ID9 ID10"));
    EXPECT_EQ(ErrorHandling::saved().number, 0);
}

// A location that has gone meanwhile (another program deleted it): the disk is filed as asked
// and listed in its category, its location cell empty, as the counts count it.
TEST_F(AddDriveListTest, ADiskFiledUnderALocationThatIsGoneIsListedWithoutIt)
{
    addDisk(1, 2);
    show(Categories);
    window.calls.clear();
    stored(5);
    add(QStringLiteral("ID2"), QString(), QStringLiteral("ID99"), true);
    EXPECT_EQ(filing(5), QStringLiteral("2 99 -1"));
    EXPECT_EQ(window.keys(), QStringLiteral("ID1 ID5"));
    EXPECT_EQ(window.cell(QStringLiteral("ID5"), Lists::DiskColumn::Box), QString());
    EXPECT_EQ(window.disks.selectedKey(), QStringLiteral("ID5"));
}

TEST_F(AddDriveListTest, APassiveAddPutsTheRowBackOrNothing)
{
    addDisk(1, 2);
    addDisk(2, 2);
    show(Categories);
    window.disks.removeRow(QStringLiteral("ID2"));
    window.disks.select(QStringLiteral("ID1"));
    window.calls.clear();
    Lists::AddDriveListPassive(2);
    EXPECT_EQ(window.keys(), QStringLiteral("ID1 ID2"));
    EXPECT_TRUE(window.disks.selectedKey().isEmpty());
    EXPECT_EQ(window.calls, QStringList{"MenuNoBorrow"});

    // With a folder shown in the contents pane the selection stays.
    window.disks.select(QStringLiteral("ID1"));
    window.showsFolder = true;
    Lists::AddDriveListPassive(77);
    EXPECT_EQ(window.keys(), QStringLiteral("ID1 ID2"));
    EXPECT_EQ(window.disks.selectedKey(), QStringLiteral("ID1"));
}

} // namespace
