// Filling a tree from the catalog with the disk counts of the drive-type filter, refreshing
// the counts in place, and the lookups on the main window's tree.

#include "TreeTestSupport.h"

#include "trees/NodePaths.h"

#include <QSignalSpy>

namespace {

// Each test stores nodes and disks, lets Trees::CategoryFill load one tree into a model and reads
// back labels, counts and selection. The main window's model shows a name with its count in
// brackets, a Plain model the name alone. The counts depend on ViewState::CurrentDType, so a test
// sets that filter before it fills or refreshes.
class TreeFill : public TreeCatalog { };

TEST_F(TreeFill, ANewCatalogShowsEveryNodeWithoutDisksSortedByName)
{
    // The spy has to exist before the fill, which emits the request to expand the root.
    QSignalSpy expanded(&window.tree, &CatTreeModel::expandRequested);
    // A key other than the root's, so that the change to ID0 can be seen.
    ViewState::CurrentNodeKey = QStringLiteral("ID4");
    Trees::CategoryFill(window.tree, Categories);

    EXPECT_EQ(texts(window.tree), QStringLiteral("All categories (0)"));
    EXPECT_EQ(texts(window.tree, QStringLiteral("ID0")),
              QStringLiteral("Games (0), Movies (0), Music (0), Others (0), Photos (0), Software (0)"));
    EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID0"));
    EXPECT_EQ(ViewState::CurrentNodeKey, QStringLiteral("ID0"));
    ASSERT_EQ(expanded.count(), 1);
    EXPECT_EQ(CatTreeModel::keyOf(expanded.at(0).at(0).value<QModelIndex>()), QStringLiteral("ID0"));
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID0")).data(CatTreeModel::SelectedImageRole),
              QStringLiteral("CATSSEL"));

    // Another window shows names alone and leaves the main window's node alone.
    ViewState::CurrentNodeKey = QStringLiteral("ID4");
    CatTreeModel locations(CatTreeModel::Kind::Plain);
    Trees::CategoryFill(locations, Locations);
    EXPECT_EQ(texts(locations, QStringLiteral("ID2")), QStringLiteral("Shelf 1, Shelf 2"));
    EXPECT_EQ(locations.indexOf(QStringLiteral("ID0")).data(CatTreeModel::ImageRole), QStringLiteral("BOXS"));
    EXPECT_EQ(ViewState::CurrentNodeKey, QStringLiteral("ID4"));
}

// Music holds 3 disks itself and 4 through Jazz, which makes 7; disks 8 and 9 raise the root to 9.
TEST_F(TreeFill, ANodeCountsItsSubtreeAndTheRootEveryDiskOfTheFilter)
{
    addNode(Categories, 7, QStringLiteral("Jazz"), 2);
    for (int d = 1; d <= 3; ++d)
        addDisk(d, 2, 1);
    for (int d = 4; d <= 7; ++d)
        addDisk(d, 7, 1);
    // Filed under a node that is gone, and filed nowhere: they count at the root only.
    addDisk(8, 99, 1);
    addDisk(9, QVariant(), 1);

    Trees::CategoryFill(window.tree, Categories);
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID2")).data().toString(), QStringLiteral("Music (7)"));
    EXPECT_EQ(window.tree.countOf(QStringLiteral("ID7")), 4);
    EXPECT_EQ(window.tree.countOf(QStringLiteral("ID0")), 9);
    EXPECT_EQ(Trees::RootCNT(Categories), 9);

    CatTreeModel plain(CatTreeModel::Kind::Plain);
    Trees::CategoryFill(plain, Categories);
    EXPECT_EQ(plain.indexOf(QStringLiteral("ID2")).data().toString(), QStringLiteral("Music"));
    // A Plain model counts just the disks filed directly under a node, here 3 without the 4 in
    // Jazz, while its root still counts all 9.
    EXPECT_EQ(plain.countOf(QStringLiteral("ID2")), 3);
    EXPECT_EQ(plain.countOf(QStringLiteral("ID0")), 9);
}

TEST_F(TreeFill, TheDriveTypeFilterDecidesWhichDisksCount)
{
    addDisk(1, 2, 1, -1, QStringLiteral("CDROM"));
    addDisk(2, 2, 1, -1, QStringLiteral("FIXED"), true); // a scanned folder
    addDisk(3, 2, 1, -1, QStringLiteral("FIXED"));       // a disk added by hand
    addDisk(4, 2, 1, -1, QString());                     // no kind at all
    addDisk(5, 2, 1, -1, QString(), true);               // a folder whose drive type is unknown
    struct Case {
        const char* filter;
        qint64 count;
    };
    // ALL counts disks 1, 2, 3 and 5 but not disk 4, which has neither a drive type nor the folder
    // mark. FOLDER goes by the mark alone and finds 2 and 5. FIXED finds disk 3 and leaves out
    // folder 2 despite its drive type.
    for (const Case c : {Case{"ALL", 4}, Case{"FOLDER", 2}, Case{"FIXED", 1}, Case{"CDROM", 1}, Case{"FLOPPY", 0}}) {
        ViewState::CurrentDType = QString::fromLatin1(c.filter);
        Trees::CategoryFill(window.tree, Categories);
        EXPECT_EQ(window.tree.countOf(QStringLiteral("ID2")), c.count) << c.filter;
        EXPECT_EQ(window.tree.countOf(QStringLiteral("ID0")), c.count) << c.filter;
        EXPECT_EQ(Trees::RootCNT(Categories), c.count) << c.filter;
    }
}

TEST_F(TreeFill, TheContactsCountOnlyDisksOnLoan)
{
    addNode(Contacts, 2, QStringLiteral("Bea"), 0);
    addDisk(1, 1, 1, 1);
    addDisk(2, 1, 1, 1);
    addDisk(3, 1, 1, 2);
    // Contact 0 is a borrower like the others, unlike the -1 of a disk that is not lent. The root
    // therefore shows 4, one more than Quilleran's 2 and Bea's 1 together.
    addDisk(4, 1, 1, 0); // lent to the root itself
    addDisk(5, 1, 1);    // not lent
    Trees::CategoryFill(window.tree, Contacts);
    EXPECT_EQ(texts(window.tree), QStringLiteral("All contacts (4)"));
    EXPECT_EQ(texts(window.tree, QStringLiteral("ID0")), QStringLiteral("Bea (1), Quilleran (2)"));
    EXPECT_EQ(Trees::RootCNT(Contacts), 4);
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID1")).data(CatTreeModel::SelectedImageRole), QStringLiteral("BOR"));
}

TEST_F(TreeFill, CountsAreRefreshedInPlace)
{
    // The brackets in the name check that a refresh replaces the count and not a part of the name:
    // the label must become Backups (old) (2).
    addNode(Categories, 7, QStringLiteral("Backups (old)"), 5);
    addDisk(1, 7, 1);
    Trees::CategoryFill(window.tree, Categories);
    // Software comes first through the one disk in its child node, as the sort uses subtree
    // counts.
    Trees::SortTreeByQuantity(window.tree);
    window.tree.select(QStringLiteral("ID7"));
    const QString order = texts(window.tree, QStringLiteral("ID0"));
    EXPECT_TRUE(order.startsWith(QStringLiteral("Software (1)"))) << order.toStdString();

    // Three more disks elsewhere would sort Music first; the order stays as it is.
    for (int d = 2; d <= 4; ++d)
        addDisk(d, 2, 1);
    addDisk(5, 7, 1);
    // Software rises to 2 and Music to 3, but labels change without a new sort, and the selection
    // stays on ID7.
    Trees::UpdateCounters(window.tree);
    EXPECT_EQ(texts(window.tree, QStringLiteral("ID0")),
              QStringLiteral("Software (2), Games (0), Movies (0), Music (3), Others (0), Photos (0)"));
    EXPECT_EQ(texts(window.tree, QStringLiteral("ID5")), QStringLiteral("Backups (old) (2)"));
    EXPECT_EQ(texts(window.tree), QStringLiteral("All categories (5)"));
    EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID7"));

    // The counts follow the tree the model was filled for, whatever the filter.
    ViewState::CurrentDType = QStringLiteral("FOLDER");
    Trees::UpdateCounters(window.tree);
    // None of the five disks was added as a folder, so the new filter brings the root to 0 without
    // another fill.
    EXPECT_EQ(texts(window.tree), QStringLiteral("All categories (0)"));
}

TEST_F(TreeFill, ARowWithoutItsParentIsShownUnderTheRoot)
{
    // Parent 42 does not exist, though both IDPARENT and Pedigree name it. Filling must not drop
    // the row, or node 9 and its disk would vanish from the tree with it.
    exec(QStringLiteral("INSERT INTO Boxes (ID, Name, IDPARENT, Pedigree, Catpath) "
                        "VALUES (8, 'Lost', 42, 'ID0EID42EID8E', 'x/Lost')"));
    addNode(Locations, 9, QStringLiteral("Inside"), 8);
    addDisk(1, 1, 9);
    Trees::CategoryFill(window.tree, Locations);
    EXPECT_EQ(window.tree.parentKey(QStringLiteral("ID8")), QStringLiteral("ID0"));
    EXPECT_EQ(texts(window.tree, QStringLiteral("ID8")), QStringLiteral("Inside (1)"));
    // The disk is filed under node 9, so the misplaced node still sums up its subtree.
    EXPECT_EQ(window.tree.countOf(QStringLiteral("ID8")), 1);
}

TEST_F(TreeFill, WhetherTheMainTreeHoldsANode)
{
    Trees::CategoryFill(window.tree, Locations);
    EXPECT_TRUE(Trees::IsNodeExist(QStringLiteral("ID3")));
    EXPECT_FALSE(Trees::IsNodeExist(QStringLiteral("ID9")));
    // Keys are compared whole: the form with a closing E, as used for group rows of the disk list,
    // is no key of the tree.
    EXPECT_FALSE(Trees::IsNodeExist(QStringLiteral("ID3E")));
    EXPECT_FALSE(Trees::IsNodeExist(QString()));
    ListPanes::uninstall(&window);
    MainFormDisks::uninstall(&window);
    // The model still holds ID3, but with the window uninstalled the lookup has no main tree to
    // ask and answers false instead of failing.
    EXPECT_FALSE(Trees::IsNodeExist(QStringLiteral("ID3")));
}

} // namespace
