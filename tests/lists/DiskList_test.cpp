// The main window's disk list: the rows of disks and their display texts, the fill for a tree
// node and a drive type, group rows, the category mode and the classification column.

#include "ListTestSupport.h"

#include "state/CommandNumbers.h"
#include "support/TestCatalog.h"
#include "trees/NodePaths.h"

#include <QDateTime>
#include <QItemSelectionModel>

namespace {

using Lists::DiskColumn;

// Each test writes disks and nodes straight into a test catalog, fills the window's list through
// show and reads the rows back as keys and display texts. Filling is what carries a catalog change
// into the list, so a test that changes rows or a mode such as Lists::SubtreeMode does it before
// the next show. The modes are globals shared with the code under test, and several tests switch
// them midway. Other tests bypass show and hand single records or nodes to the list, which is
// where duplicates and later additions are checked.
class DiskListTest : public ListCatalog {
protected:
    // The display texts of a row in column order, joined by "|".
    QString cells(const QString& key) const
    {
        // The texts go through window.cell, so a row can be compared in one string. An empty cell
        // still leaves its separator, which means that a missing or shifted column changes the
        // result and cannot go unnoticed.
        QStringList out;
        for (int c = 0; c < Lists::DiskListColumnCount; ++c)
            out << window.cell(key, DiskColumn(c));
        return out.join(u'|');
    }
};

TEST_F(DiskListTest, ADiskRowShowsItsValuesInTheListFormats)
{
    // The arguments are the disk's number, category 2, location 3, contact 1, the drive type and
    // the mark of a scanned folder. The expected row shows them as Music, Cabinet A-D/Shelf 1,
    // Quilleran and Hard disk; the folder mark changes the picture but not the drive type's text.
    addDisk(42, 2, 3, 1, QStringLiteral("FIXED"), true);
    setDisk(42, QStringLiteral("FolderName"), QStringLiteral("Photos"));
    // Folder and root differ here on purpose: the drive cell must show the root without its
    // closing slash, /media/data, and not the scanned folder.
    setDisk(42, QStringLiteral("Drive_Folder"), QStringLiteral("/media/data/Photos/"));
    setDisk(42, QStringLiteral("DriveRoot"), QStringLiteral("/media/data/"));
    // Sizes are stored in bytes and shown in units of 1024 with grouped digits: 1572864000 / 1024
    // gives exactly 1,536,000 KB.
    setDisk(42, QStringLiteral("TotalSize"), 1572864000.0);
    setDisk(42, QStringLiteral("ContainsOfFiles"), 10000);
    setDisk(42, QStringLiteral("ContainsOfFolders"), 0);
    setDisk(42, QStringLiteral("Comment"), QStringLiteral("first\nsecond"));
    setDisk(42, QStringLiteral("DiskNumber"), 7);
    setDisk(42, QStringLiteral("DateScan"), QDateTime(QDate(2009, 6, 15), QTime(15, 45, 30)));
    setDisk(42, QStringLiteral("SN"), QStringLiteral("1A2B-3C4D"));
    setDisk(42, QStringLiteral("DiskCase"), QStringLiteral("Box 3"));
    setDisk(42, QStringLiteral("Description"), QStringLiteral("one line"));
    // One byte above a full unit is rounded up, so 1025 shows as 2 KB while the 1024 of the free
    // space stays 1 KB.
    setDisk(42, QStringLiteral("Capacity"), 1025.0);
    setDisk(42, QStringLiteral("FreeSpace"), 1024.0);

    show(Categories);
    EXPECT_EQ(cells(QStringLiteral("ID42")),
              QStringLiteral("Photos|1,536,000 KB|10,000|0|first ...|Music|Quilleran|7|6/15/2009 3:45 PM|/media/data|"
                             "LBL|Hard disk|iso9660|1A2B-3C4D|host|Cabinet A-D/Shelf 1|Box 3|one line|2 KB|1 KB"));
    const QModelIndex name = window.disks.index(0, 0);
    // A disk's row key is "ID" and its number in the catalog. Its tag is "b", where the group rows
    // in a later test carry "a".
    EXPECT_EQ(name.data(ListRoles::KeyRole).toString(), QStringLiteral("ID42"));
    EXPECT_EQ(name.data(ListRoles::RowTagRole).toString(), QStringLiteral("b"));
    // A scanned folder shows the folder picture and the kind of the drive it came from.
    EXPECT_EQ(name.data(ListRoles::ImageKeyRole).toString(), QStringLiteral("FOLDER"));
    // The loan's direction shows in the picture, not in the text: this disk keeps the direction
    // that addDisk gives it and gets LEND, while one with IsLend set to false gets BORROW.
    EXPECT_EQ(window.disks.index(0, int(DiskColumn::Borrow)).data(ListRoles::ImageKeyRole).toString(),
              QStringLiteral("LEND"));
    // The raw value keeps the exact bytes behind the rounded text. Code that needs the number must
    // read this role, since 1025 and 2048 bytes would both read 2 KB.
    EXPECT_EQ(window.disks.index(0, int(DiskColumn::TotalSize)).data(ListRoles::RawValueRole).toDouble(), 1572864000.0);
    // The role holds a set of flags that may include a vertical one as well, so the horizontal
    // flag is masked out before the comparison.
    EXPECT_EQ(window.disks.index(0, int(DiskColumn::TotalSize)).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignRight,
              Qt::AlignRight);
}

TEST_F(DiskListTest, CellsFollowTheirRulesForMissingAndSpecialValues)
{
    // Each case changes one field of an otherwise ordinary disk; an empty QVariant stands for
    // Null. Null is not handled alike everywhere: a missing TotalSize counts as zero and gives 0
    // KB, a missing Capacity or FreeSpace gives N/A, and missing texts give an empty cell. A disk
    // number of 0 gives a single space, not an empty text.
    const struct {
        const char* field;
        QVariant value;
        DiskColumn column;
        const char* text;
    } cases[] = {
        {"TotalSize", 0.0, DiskColumn::TotalSize, "0 KB"},
        {"TotalSize", 1.0, DiskColumn::TotalSize, "1 KB"},
        {"TotalSize", 1024.0, DiskColumn::TotalSize, "1 KB"},
        {"TotalSize", 1025.0, DiskColumn::TotalSize, "2 KB"},
        {"DiskNumber", 0, DiskColumn::Number, " "},
        {"Capacity", QVariant(), DiskColumn::Capacity, "N/A"},
        {"FreeSpace", QVariant(), DiskColumn::FreeSpace, "N/A"},
        {"Comment", QVariant(), DiskColumn::Comment, ""},
        {"Comment", QStringLiteral("one line"), DiskColumn::Comment, "one line"},
        // A text of several lines shows its first, whatever breaks its lines.
        {"Comment", QStringLiteral("typed\nhere"), DiskColumn::Comment, "typed ..."},
        {"Comment", QStringLiteral("older\r\ncatalog"), DiskColumn::Comment, "older ..."},
        {"Comment", QStringLiteral("carriage\rreturn"), DiskColumn::Comment, "carriage ..."},
        {"Description", QStringLiteral("typed\nhere"), DiskColumn::Description, "typed ..."},
        {"Description", QStringLiteral("carriage\rreturn"), DiskColumn::Description, "carriage ..."},
        {"SN", QVariant(), DiskColumn::SN, ""},
        {"DiskCase", QVariant(), DiskColumn::DiskCase, ""},
        // Values the catalog always stores: a damaged row still shows, with empty cells.
        {"Label", QVariant(), DiskColumn::Label, ""},
        {"FolderName", QVariant(), DiskColumn::Disk, ""},
        {"TotalSize", QVariant(), DiskColumn::TotalSize, "0 KB"},
        {"DateScan", QVariant(), DiskColumn::DateScan, ""},
        {"DriveType", QStringLiteral("JUKEBOX"), DiskColumn::DriveType, "Unknown"},
        {"DriveType", QStringLiteral("FOLDER"), DiskColumn::DriveType, "Folder"},
    };
    for (const auto& c : cases) {
        // The disk is made anew for each case, so number 1 can be used again and no field set by
        // an earlier case remains to influence the next one.
        exec(QStringLiteral("DELETE FROM CDs"));
        addDisk(1, 1);
        setDisk(1, QString::fromLatin1(c.field), c.value);
        show(Categories);
        EXPECT_EQ(window.cell(QStringLiteral("ID1"), c.column), QString::fromLatin1(c.text)) << c.field;
    }
}

TEST_F(DiskListTest, LoanAndNumberCellsAndTheDriveOfADiskEnteredByHand)
{
    // A contact of -1 means that the disk is not on loan. Disks 1 to 3 cover no loan, a loan in
    // the borrowed direction and a disk without a real drive.
    addDisk(1, 1, 1, -1);
    addDisk(2, 1, 1, 1);
    setDisk(2, QStringLiteral("IsLend"), false);
    addDisk(3, 1, 1, -1, QStringLiteral("UNKNOWN"));
    // With the root set to Null the drive cell falls back on the folder and drops its closing
    // separator, so "?:\" shows as "?:". Disk 1 still has its root and shows that one.
    setDisk(3, QStringLiteral("Drive_Folder"), QStringLiteral("?:\\"));
    setDisk(3, QStringLiteral("DriveRoot"), QVariant());
    show(Categories);
    EXPECT_EQ(window.cell(QStringLiteral("ID1"), DiskColumn::Borrow), QString());
    // Without a loan the cell must have no picture at all, so the role has to give an invalid
    // QVariant and not merely an empty picture.
    EXPECT_EQ(
        window.disks.index(window.disks.rowOf(QStringLiteral("ID1")), int(DiskColumn::Borrow)).data(Qt::DecorationRole),
        QVariant());
    EXPECT_EQ(window.cell(QStringLiteral("ID2"), DiskColumn::Borrow), QStringLiteral("Quilleran"));
    EXPECT_EQ(window.disks.index(window.disks.rowOf(QStringLiteral("ID2")), int(DiskColumn::Borrow))
                  .data(ListRoles::ImageKeyRole),
              QStringLiteral("BORROW"));
    EXPECT_EQ(window.cell(QStringLiteral("ID3"), DiskColumn::Letter), QStringLiteral("?:"));
    EXPECT_EQ(window.cell(QStringLiteral("ID1"), DiskColumn::Letter), QStringLiteral("/media/cd"));
    EXPECT_EQ(window.disks.index(window.disks.rowOf(QStringLiteral("ID3")), 0).data(ListRoles::ImageKeyRole),
              QStringLiteral("UNKNOWN"));

    // A catalog without the disk number shows no number at all.
    ArchivesSupported = false;
    // The flag takes effect when the list is filled again. The cell is then an empty text, unlike
    // the single space that a stored number of 0 gives.
    show(Categories);
    EXPECT_EQ(window.cell(QStringLiteral("ID1"), DiskColumn::Number), QString());
}

TEST_F(DiskListTest, TheSameDiskTwiceIsRefusedAndAddsNothing)
{
    addDisk(42, 1);
    show(Categories);
    // The query gives each record its category path, location path and contact under the names
    // Cat, Box and Bor beside the disk's own columns. This lets the test add a record directly,
    // without the clearing that a normal fill would do first.
    Snapshot rs(CatalogDatabase,
                QStringLiteral("SELECT CDs.*, Categories.Catpath AS Cat, Boxes.Catpath AS Box, NULL AS Bor FROM CDs "
                               "INNER JOIN Categories ON CDs.IDC = Categories.ID INNER JOIN Boxes ON CDs.IDX = "
                               "Boxes.ID"));
    // Disk 42 already has a row with key ID42, so the second one must fail with KeyNotUnique. The
    // row count afterwards proves that the failure leaves no half-added row behind.
    EXPECT_EQ(TestCatalog::errorNumber([&] { Lists::AddDriveRecord(window.disks, rs); }),
              Lists::DiskListModel::KeyNotUnique);
    EXPECT_EQ(window.disks.rowCount(), 1);
    // The error was expected, so the recorded error state is cleared and does not reach later
    // checks.
    ErrorHandling::resetState();
}

// The root lists every disk that its count counts: also one whose category or location is
// Null or a node that is gone (another program wrote it so), with an empty cell there; the
// stored filing stays as it is.
TEST_F(DiskListTest, TheRootListsEveryDiskOfTheDriveType)
{
    // Of these disks, number 2 alone has a contact and number 3 alone is a scanned folder. The
    // contacts root and the drive type filters below depend on this.
    addDisk(1, 2, 1);
    addDisk(2, 3, 2, 1);
    addDisk(3, 4, 3, -1, QStringLiteral("FIXED"), true); // a scanned folder
    addDisk(4, 5, 99);                                   // its location is missing
    addDisk(5, 98, 1);                                   // its category is missing
    addDisk(6, 2, 1);
    setDisk(6, QStringLiteral("IDC"), QVariant()); // no category at all
    addDisk(7, 2, 1);
    setDisk(7, QStringLiteral("IDX"), QVariant()); // no location at all
    // The counts for the drive type shown.
    const auto count = [this](const char* node) {
        // The counters are worked out anew before the node's count is read, since they belong to
        // the tree and drive type that the last show set. Call it after show, or it compares the
        // list with the count of another view.
        Trees::UpdateCounters(window.tree);
        return window.tree.indexOf(QString::fromLatin1(node)).data(CatTreeModel::CountRole).toLongLong();
    };
    const auto rootCount = [&count] { return count("ID0"); };
    // At the root both modes must list the same disks, so the whole sequence runs once in normal
    // and once in advanced mode.
    for (bool advanced : {false, true}) {
        Lists::SubtreeMode = advanced;
        show(Categories);
        EXPECT_EQ(window.keys(), QStringLiteral("ID1 ID2 ID3 ID4 ID5 ID6 ID7")) << advanced;
        EXPECT_EQ(rootCount(), window.disks.rowCount()) << advanced;
        EXPECT_EQ(window.cell(QStringLiteral("ID5"), Lists::DiskColumn::Category), QString());
        EXPECT_EQ(window.cell(QStringLiteral("ID6"), Lists::DiskColumn::Category), QString());
        EXPECT_EQ(window.cell(QStringLiteral("ID4"), Lists::DiskColumn::Box), QString());
        EXPECT_EQ(window.cell(QStringLiteral("ID7"), Lists::DiskColumn::Box), QString());
        show(Locations);
        EXPECT_EQ(window.keys(), QStringLiteral("ID1 ID2 ID3 ID4 ID5 ID6 ID7")) << advanced;
        EXPECT_EQ(rootCount(), window.disks.rowCount()) << advanced;
        // The contacts root lists loans, not the whole catalog: disk 2 is the one disk with a
        // contact, and the count has to agree with that.
        show(Contacts);
        EXPECT_EQ(window.keys(), QStringLiteral("ID2")) << advanced;
        EXPECT_EQ(rootCount(), window.disks.rowCount()) << advanced;
        // The folder mark outranks the stored drive type. Disk 3 is stored as FIXED but is found
        // under FOLDER, and the FIXED filter further down finds nothing.
        show(Categories, QStringLiteral("ID0"), QStringLiteral("FOLDER"));
        EXPECT_EQ(window.keys(), QStringLiteral("ID3")) << advanced;
        show(Categories, QStringLiteral("ID0"), QStringLiteral("CDROM"));
        EXPECT_EQ(window.keys(), QStringLiteral("ID1 ID2 ID4 ID5 ID6 ID7")) << advanced;
        EXPECT_EQ(rootCount(), window.disks.rowCount()) << advanced;
        show(Categories, QStringLiteral("ID0"), QStringLiteral("FIXED"));
        EXPECT_EQ(window.keys(), QString()) << advanced;
        // Under its category, a disk without a location is counted and listed alike.
        show(Categories, QStringLiteral("ID2"));
        // Disks 1 and 7 are filed under category 2. Disk 6 was too, until its category was set to
        // Null, so it counts at the root but no longer here.
        EXPECT_EQ(count("ID2"), 2);
        EXPECT_EQ(window.keys(), QStringLiteral("ID1 ID7")) << advanced;
    }
    // Filling and counting must only read. If either repaired the filing on the way, these Nulls
    // would have been replaced by a node's number.
    EXPECT_TRUE(CatalogDatabase.lookup(QStringLiteral("SELECT IDC FROM CDs WHERE IDCD = 6")).isNull());
    EXPECT_TRUE(CatalogDatabase.lookup(QStringLiteral("SELECT IDX FROM CDs WHERE IDCD = 7")).isNull());
}

TEST_F(DiskListTest, NormalModeListsGroupRowsThenTheNodesOwnDisks)
{
    // The fourth argument is the parent: 7, 8 and 9 lie directly below 2, and 12 lies below 7.
    // That gives node 2 three children and one grandchild, enough to tell one level from a whole
    // subtree.
    addNode(Categories, 7, QStringLiteral("Jazz"), 2, QStringLiteral("Old\r\nand new"));
    addNode(Categories, 8, QStringLiteral("Rock"), 2);
    addNode(Categories, 9, QStringLiteral("Blues"), 2, QStringLiteral("one line"));
    addNode(Categories, 12, QStringLiteral("Bebop"), 7);
    addDisk(1, 2);
    addDisk(2, 2);
    addDisk(3, 7);
    addDisk(4, 12);
    addDisk(5, 3);

    show(Categories, QStringLiteral("ID2"));
    // A group row's key is the node's key with an "E" after it, so node 7 (ID7E) and a disk number
    // 7 (ID7) can be in one list. Bebop gets no row because it is a grandchild, and disks 3 and 4
    // are left out because they are filed deeper.
    EXPECT_EQ(window.keys(), QStringLiteral("ID7E ID8E ID9E ID1 ID2"));
    const int jazz = window.disks.rowOf(QStringLiteral("ID7E"));
    const Lists::DiskRow& group = window.disks.row(jazz);
    EXPECT_TRUE(group.group);
    EXPECT_EQ(window.disks.index(jazz, 0).data(ListRoles::RowTagRole).toString(), QStringLiteral("a"));
    EXPECT_EQ(window.disks.index(jazz, 0).data(ListRoles::ImageKeyRole).toString(), QStringLiteral("CAT"));
    QStringList texts;
    for (int c = 0; c < Lists::DiskListColumnCount; ++c)
        texts << window.disks.index(jazz, c).data().toString();
    // A group row fills its name and the first line of the node's comment. Size, both counts and
    // the disk number hold a single space, and the other cells are empty.
    EXPECT_EQ(texts.join(u'|'), QStringLiteral("Jazz| | | |Old ...||| ||||||||||||"));
    EXPECT_EQ(window.cell(QStringLiteral("ID9E"), DiskColumn::Comment), QStringLiteral("one line"));
    // No row is selected after a fill.
    EXPECT_TRUE(window.disks.selectedKey().isEmpty());
    // Selection and current index are separate states in Qt's selection model. Clearing the
    // selection alone could leave a current row behind, so both are checked.
    EXPECT_FALSE(window.disks.selectionModel()->currentIndex().isValid());
    EXPECT_TRUE(window.calls.contains(QStringLiteral("MenuNoBorrow")));

    // Advanced mode: the disks of the whole subtree, no group rows.
    Lists::SubtreeMode = true;
    show(Categories, QStringLiteral("ID2"));
    EXPECT_EQ(window.keys(), QStringLiteral("ID1 ID2 ID3 ID4"));
    // The drive type filter applies together with the subtree: node 7 brings its own disk 3 and
    // disk 4 from Bebop below it.
    show(Categories, QStringLiteral("ID7"), QStringLiteral("CDROM"));
    EXPECT_EQ(window.keys(), QStringLiteral("ID3 ID4"));
}

TEST_F(DiskListTest, ASubtreePatternNamesWholeNodes)
{
    // The numbers are chosen so that a loose text match would fail: 12 begins with the digit 1 and
    // 21 ends with it, yet only 21 lies below node 1. The subtree of node 1 must therefore give
    // disks 2 and 3 but not disk 1.
    addNode(Categories, 12, QStringLiteral("Twelve"), 0);
    addNode(Categories, 21, QStringLiteral("Below one"), 1);
    addDisk(1, 12);
    addDisk(2, 21);
    addDisk(3, 1);
    Lists::SubtreeMode = true;
    show(Categories, QStringLiteral("ID1"));
    EXPECT_EQ(window.keys(), QStringLiteral("ID2 ID3"));
    show(Locations, QStringLiteral("ID2"));
    EXPECT_EQ(window.keys(), QString());
    // Location 4 lies below location 2, so moving disk 2 there makes it appear in a subtree that
    // was empty a moment before.
    exec(QStringLiteral("UPDATE CDs SET IDX = 4 WHERE IDCD = 2"));
    show(Locations, QStringLiteral("ID2"));
    EXPECT_EQ(window.keys(), QStringLiteral("ID2"));
}

TEST_F(DiskListTest, AnEmptyResultLeavesAnEmptyList)
{
    show(Categories, QStringLiteral("ID5"));
    EXPECT_EQ(window.disks.rowCount(), 0);
    EXPECT_TRUE(window.calls.contains(QStringLiteral("MenuNoBorrow")));
    // Only group rows: none is selected either.
    addNode(Categories, 7, QStringLiteral("Child"), 5);
    show(Categories, QStringLiteral("ID5"));
    EXPECT_EQ(window.keys(), QStringLiteral("ID7E"));
    EXPECT_TRUE(window.disks.selectedKey().isEmpty());
}

TEST_F(DiskListTest, GroupRowsAddedLaterTakeTheNameWithoutItsCount)
{
    addNode(Categories, 7, QStringLiteral("My Music"), 2);
    show(Categories, QStringLiteral("ID2"));
    ASSERT_EQ(window.keys(), QStringLiteral("ID7E"));
    window.disks.clear();
    // The caption comes as a tree node shows it, with the count in brackets at its end. "My Music
    // (12)" becomes "My Music", and "Games", which has no count, is kept whole.
    Lists::AddCatRecord(QStringLiteral("ID7"), QStringLiteral("My Music (12)"));
    Lists::AddCatRecord(QStringLiteral("ID8"), QStringLiteral("Games"));
    EXPECT_EQ(window.keys(), QStringLiteral("ID7E ID8E"));
    EXPECT_EQ(window.cell(QStringLiteral("ID7E"), DiskColumn::Disk), QStringLiteral("My Music"));
    EXPECT_EQ(window.cell(QStringLiteral("ID8E"), DiskColumn::Disk), QStringLiteral("Games"));
    EXPECT_EQ(window.cell(QStringLiteral("ID8E"), DiskColumn::Comment), QString());
    EXPECT_TRUE(window.disks.selectedKey().isEmpty());
    EXPECT_EQ(TestCatalog::errorNumber([] { Lists::AddCatRecord(QStringLiteral("ID8"), QStringLiteral("Games")); }),
              Lists::DiskListModel::KeyNotUnique);
    ErrorHandling::resetState();

    // Every child of the selected node gets its row once; those there stay where they are.
    addNode(Categories, 9, QStringLiteral("Blues"), 2);
    // Node 9 was written to the catalog after the tree had been filled. The tree is filled again
    // so that it knows the node, and ID2 is selected again because the children are taken from the
    // selected node.
    Trees::CategoryFill(window.tree, Categories);
    window.tree.select(QStringLiteral("ID2"));
    window.disks.clear();
    Lists::AddCatRecord(QStringLiteral("ID9"), QStringLiteral("Blues (0)"));
    // ID9E is already there and keeps its place, so ID7E is added after it. Unlike AddCatRecord,
    // which fails on a second row with the same key, this call can be repeated without harm.
    Lists::AddChildCatRecords();
    EXPECT_EQ(window.keys(), QStringLiteral("ID9E ID7E"));
    Lists::AddChildCatRecords();
    EXPECT_EQ(window.keys(), QStringLiteral("ID9E ID7E"));
    EXPECT_EQ(window.cell(QStringLiteral("ID7E"), DiskColumn::Disk), QStringLiteral("My Music"));

    // Nothing at the root or in advanced mode.
    window.disks.clear();
    // Node ID2 is still selected and has children, so it is the mode alone that keeps the list
    // empty here. The root is then tried in normal mode, through both calls.
    Lists::SubtreeMode = true;
    Lists::AddChildCatRecords();
    Lists::SubtreeMode = false;
    window.tree.select(QStringLiteral("ID0"));
    Lists::AddChildCatRecords();
    Lists::AddCatRecord(QStringLiteral("ID1"), QStringLiteral("Others (0)"));
    EXPECT_EQ(window.disks.rowCount(), 0);
}

TEST_F(DiskListTest, SwitchingTheCategoryModeAtTheRootChangesNoList)
{
    addDisk(1, 2);
    show(Categories);
    // show records calls of its own. Without this the check for an empty record below could not
    // tell whether the switch had started a refill.
    window.calls.clear();
    Lists::SwitchCategoryMode(true);
    EXPECT_EQ(frame.checkedOf({cmd(CommandId::CategoryNormalMode), cmd(CommandId::CategoryAdvancedMode)}),
              QList<qint32>{cmd(CommandId::CategoryNormalMode)});
    EXPECT_EQ(SettingsStore::read(QStringLiteral("PreferencesNew"), QStringLiteral("CategoryNormalMode")),
              QStringLiteral("1"));
    EXPECT_TRUE(CategoryNormalModePref);
    EXPECT_FALSE(Lists::SubtreeMode);
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_EQ(window.keys(), QStringLiteral("ID1"));
}

TEST_F(DiskListTest, SwitchingTheCategoryModeOnANodeMarksItsSubtreeAndRefills)
{
    addNode(Categories, 7, QStringLiteral("Jazz"), 5);
    addDisk(1, 5);
    addDisk(2, 7);
    show(Categories, QStringLiteral("ID5"));
    EXPECT_EQ(window.keys(), QStringLiteral("ID7E ID1"));

    // The argument is true for normal mode, so false turns advanced mode on and SubtreeMode
    // becomes its opposite. Menu marks, the stored setting and the global have to change together.
    Lists::SwitchCategoryMode(false);
    EXPECT_EQ(frame.checkedOf({cmd(CommandId::CategoryNormalMode), cmd(CommandId::CategoryAdvancedMode)}),
              QList<qint32>{cmd(CommandId::CategoryAdvancedMode)});
    EXPECT_EQ(SettingsStore::read(QStringLiteral("PreferencesNew"), QStringLiteral("CategoryNormalMode")),
              QStringLiteral("0"));
    EXPECT_TRUE(Lists::SubtreeMode);
    EXPECT_TRUE(window.calls.contains(QStringLiteral("CheckTab ALL ID5 1 0")));
    EXPECT_EQ(window.keys(), QStringLiteral("ID1 ID2"));
    // In advanced mode the selected node and the nodes below it get the marked picture. Node 7
    // lies below 5 and changes too, while node 4 lies outside and keeps the plain one.
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID5")).data(CatTreeModel::ImageRole).toString(),
              QStringLiteral("CATSEL"));
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID7")).data(CatTreeModel::ImageRole).toString(),
              QStringLiteral("CATSEL"));
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID4")).data(CatTreeModel::ImageRole).toString(),
              QStringLiteral("CAT"));

    // Going back has to undo both effects: the group row returns in place of disk 2, and node 7
    // loses its mark.
    Lists::SwitchCategoryMode(true);
    EXPECT_EQ(window.keys(), QStringLiteral("ID7E ID1"));
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID7")).data(CatTreeModel::ImageRole).toString(),
              QStringLiteral("CAT"));
}

TEST_F(DiskListTest, ARenamedNodeRewritesTheClassificationColumnOfItsListedDisks)
{
    addNode(Categories, 7, QStringLiteral("Jazz"), 2);
    addDisk(1, 2);
    addDisk(2, 7);
    addDisk(3, 4);
    Lists::SubtreeMode = true;
    show(Categories);
    exec(QStringLiteral("UPDATE Categories SET Name = 'Sounds' WHERE ID = 2"));
    // The cells show stored paths, and changing Name does not change those. The paths must be
    // rewritten first, for the node and those below it, or the list would take over the old text;
    // disk 2 then reads Sounds/Jazz.
    NodePaths::UpdateCatPaths(QStringLiteral("ID2E"), Categories);
    // A disk of the node whose location is gone is not listed and is left out.
    addDisk(4, 7, 99);
    // Disk 4 was added after the fill, so it has no row to rewrite. The update must pass over it
    // without an error, which the saved error number of 0 confirms.
    Lists::UpdateCatInList(QStringLiteral("ID2"), QStringLiteral("Sounds"));
    EXPECT_EQ(window.cell(QStringLiteral("ID1"), DiskColumn::Category), QStringLiteral("Sounds"));
    EXPECT_EQ(window.cell(QStringLiteral("ID2"), DiskColumn::Category), QStringLiteral("Sounds/Jazz"));
    EXPECT_EQ(window.cell(QStringLiteral("ID3"), DiskColumn::Category), QStringLiteral("Photos"));
    EXPECT_EQ(ErrorHandling::saved().number, 0);

    // In normal mode only the node's own disks; locations rewrite the Location column.
    Lists::SubtreeMode = false;
    show(Locations);
    exec(QStringLiteral("UPDATE Boxes SET Name = 'Attic' WHERE ID = 1"));
    NodePaths::UpdateCatPaths(QStringLiteral("ID1E"), Locations);
    // The name passed is empty, yet the cell reads Attic: the text comes from the rewritten path
    // and not from this argument.
    Lists::UpdateCatInList(QStringLiteral("ID1"), QString());
    EXPECT_EQ(window.cell(QStringLiteral("ID1"), DiskColumn::Box), QStringLiteral("Attic"));
    EXPECT_EQ(window.cell(QStringLiteral("ID1"), DiskColumn::Category), QStringLiteral("Sounds"));
}

TEST_F(DiskListTest, TheScanDialogsListShowsTheSameTextsWithoutTagsAndAlwaysItsNumber)
{
    addDisk(1, 2);
    setDisk(1, QStringLiteral("TotalSize"), 2048.0);
    // This model stands apart from the window, so the test sets its locale itself to get the same
    // number format.
    Lists::DiskListModel similar(Lists::DiskListModel::Variant::SimilarDisks);
    similar.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // The tester follows the model's signals while rows are added and aborts the run as soon as
    // the model breaks the rules of QAbstractItemModel.
    QAbstractItemModelTester check(&similar, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ArchivesSupported = false;
    Snapshot rs(CatalogDatabase,
                QStringLiteral("SELECT CDs.*, Categories.Catpath AS Cat, Boxes.Catpath AS Box, NULL AS Bor FROM CDs "
                               "INNER JOIN Categories ON CDs.IDC = Categories.ID INNER JOIN Boxes ON CDs.IDX = "
                               "Boxes.ID"));
    Lists::AddDriveRecordScanForm(similar, rs);
    ASSERT_EQ(similar.rowCount(), 1);
    EXPECT_EQ(similar.index(0, int(DiskColumn::TotalSize)).data().toString(), QStringLiteral("2 KB"));
    // The single space is the text for a disk number of 0. The main list would show an empty cell
    // here because ArchivesSupported is off, but this variant ignores the flag.
    EXPECT_EQ(similar.index(0, int(DiskColumn::Number)).data().toString(), QStringLiteral(" "));
    EXPECT_EQ(similar.index(0, 0).data(ListRoles::RowTagRole).toString(), QString());
    EXPECT_EQ(similar.headerData(int(DiskColumn::Capacity), Qt::Horizontal).toString(), QStringLiteral("Capacity"));
    // It never sorts.
    similar.sortBy(0);
    EXPECT_EQ(similar.headerData(0, Qt::Horizontal, ListRoles::SortPictureRole).toInt(), 0);
}

} // namespace
