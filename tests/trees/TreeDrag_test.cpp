// Dragging disks, group rows and nodes onto the main window's tree: which drops are refused,
// and what a drop changes in the catalog, the tree, the disk list and the counts.

#include "TreeTestSupport.h"

#include "base/ErrorHandling.h"
#include "core/Common.h"
#include "lists/ListColumns.h"
#include "lists/Lists.h"
#include "lists/SubtreeMarks.h"
#include "state/CatalogState.h"
#include "state/TreeDropState.h"
#include "trees/TreeDrag.h"
#include "trees/TreePane.h"

namespace {

// Runs drags from the tree and the disk list through TreeDrag without a real mouse: a helper sets
// what the press would have left behind and starts the drag, then the test asks dropAllowed or
// calls dropOnTree. Results are read back from four places that have to agree: the catalog tables,
// the tree model, the list model and the ordered calls in window and frame. The drag state and the
// mode flags are globals shared by the tests, so TearDown puts them back. A test that wants real
// list rows must point window.list at list itself.
class TreeDragTest : public TreeCatalog {
protected:
    void SetUp() override
    {
        // The base fixture creates the catalog and installs the window, so it has to run before a
        // node can be added.
        TreeCatalog::SetUp();
        // Music (2) holds Jazz (7), which holds Bebop (8).
        addNode(Categories, 7, QStringLiteral("Jazz"), 2);
        // Jazz has to be stored first, because addNode builds a row from its parent's stored
        // fields and inserts nothing when the parent is missing. Here Pedigree becomes
        // ID0EID2EID7EID8E and Catpath becomes Music/Jazz/Bebop.
        addNode(Categories, 8, QStringLiteral("Bebop"), 7);
        ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
        MainFormFrame::install(&frame);
    }
    void TearDown() override
    {
        MainFormFrame::uninstall(&frame);
        // The presenter captures this fixture, so it must be gone before the fixture is destroyed.
        ErrorHandling::setReportPresenter({});
        TreeDropState::TreeAcceptsDrops = false;
        TreeDropState::TreeDragFromTree = false;
        TreePane::DragNodeKey.clear();
        // The list is a member of this class and the window a member of the base, so the list is
        // destroyed first and the window must not keep a pointer to it.
        window.list = nullptr;
        TreeCatalog::TearDown();
    }

    // Clears the recorded calls last, so that what a test compares begins with the drag and not
    // with the filling.
    void fill(qint16 mode, const QString& selected)
    {
        Trees::CategoryFill(window.tree, mode);
        window.tree.select(selected);
        window.calls.clear();
    }
    // A disk row or a group row of the disk list.
    void listRow(const QString& key, const QString& category = QString(), const QString& box = QString())
    {
        Lists::DiskRow row;
        row.key = key;
        // Group rows carry the node's key plus a final E: ID7E is the row of node ID7, while ID7
        // in the list is disk 7.
        row.group = key.endsWith(u'E');
        row.name = key;
        row.category = category;
        row.box = box;
        list.appendRow(row);
        // Kept in step by hand, because diskRowCount answers from this number and not from the
        // model.
        ++window.rows;
    }
    // Sets the key that a left press on the node would have recorded; startTreeDrag takes no
    // argument.
    void dragFromTree(const QString& node)
    {
        TreePane::DragNodeKey = node;
        TreeDrag::startTreeDrag();
    }
    // The dragged row is passed on as the window's selection, so an empty key stands for a drag
    // with nothing selected.
    void dragFromList(const QString& row)
    {
        window.selected = row;
        Lists::startDiskDrag();
    }

    Lists::DiskListModel list;
    QStringList reports;
    RecordingFrame frame;
};

TEST_F(TreeDragTest, TheDropsThatAreRefused)
{
    struct Case {
        const char* what;
        bool fromTree;
        const char* dragged; // the node, or the disk list's row
        const char* listed;  // the tree's selected node
        // Goes into Lists::SubtreeMode. In that mode the list also holds disks filed deeper than
        // the listed node, so a drop onto the listed node can still refile one.
        bool advanced;
        const char* target;
        bool allowed;
    };
    // Keys mean different things by source: ID1 dragged from the tree is node 1, but from the list
    // it is disk 1. Targets are always tree nodes.
    const Case cases[] = {
        {"a node onto its parent", true, "ID7", "ID0", false, "ID2", false},
        {"a node onto itself", true, "ID7", "ID0", false, "ID7", false},
        {"a node into its own subtree", true, "ID2", "ID0", false, "ID8", false},
        {"a node onto the root, its parent not the root", true, "ID7", "ID0", false, "ID0", true},
        {"a node under the root onto the root", true, "ID3", "ID0", false, "ID0", false},
        {"a node onto another node", true, "ID3", "ID0", false, "ID8", true},
        {"the root", true, "ID0", "ID0", false, "ID3", false},
        {"node 1", true, "ID1", "ID0", false, "ID3", false},
        {"a group row onto the listed node", false, "ID7E", "ID2", false, "ID2", false},
        {"a group row onto its own node", false, "ID7E", "ID2", false, "ID7", false},
        {"a group row into its subtree", false, "ID7E", "ID2", false, "ID8", false},
        {"a group row onto the root", false, "ID7E", "ID2", false, "ID0", true},
        {"a group row onto another node", false, "ID7E", "ID2", false, "ID3", true},
        {"a disk onto the listed node", false, "ID1", "ID2", false, "ID2", false},
        {"a disk onto the listed node in advanced mode", false, "ID1", "ID2", true, "ID2", true},
        {"a disk onto the root", false, "ID1", "ID0", false, "ID0", false},
        {"a disk onto another node", false, "ID1", "ID2", false, "ID8", true},
        {"nothing selected in the disk list", false, "", "ID2", false, "ID8", false},
    };
    fill(Categories, QStringLiteral("ID0"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Selected anew for each case, since the refusals for list rows depend on which node is
        // listed.
        window.tree.select(QString::fromLatin1(c.listed));
        Lists::SubtreeMode = c.advanced;
        if (c.fromTree)
            dragFromTree(QString::fromLatin1(c.dragged));
        else
            dragFromList(QString::fromLatin1(c.dragged));
        EXPECT_EQ(TreeDrag::dropAllowed(QString::fromLatin1(c.target)), c.allowed);
        // Ends the drag before the next case, whichever source it came from, so no case inherits
        // an accepting tree.
        TreeDrag::treeDragEnded();
        EXPECT_FALSE(TreeDropState::TreeAcceptsDrops);
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(TreeDragTest, NothingIsDroppedInTheContactsTreeNorInReadOnlyMode)
{
    addNode(Contacts, 2, QStringLiteral("Bob"), 0);
    fill(Contacts, QStringLiteral("ID0"));
    dragFromTree(QStringLiteral("ID2"));
    // The drag itself does start in the contacts tree; the refusal comes only when a target is
    // asked about.
    EXPECT_TRUE(TreeDropState::TreeAcceptsDrops);
    EXPECT_FALSE(TreeDrag::dropAllowed(QStringLiteral("ID1")));
    dragFromList(QStringLiteral("ID4"));
    EXPECT_FALSE(TreeDrag::dropAllowed(QStringLiteral("ID1")));

    fill(Categories, QStringLiteral("ID0"));
    // Node 3 onto node 8 is an allowed drop in the table of the test before, so only this flag can
    // explain the refusal.
    ReadOnlyMode = true;
    dragFromTree(QStringLiteral("ID3"));
    EXPECT_FALSE(TreeDrag::dropAllowed(QStringLiteral("ID8")));
    dragFromList(QStringLiteral("ID4"));
    EXPECT_FALSE(TreeDrag::dropAllowed(QStringLiteral("ID8")));
    // A drop that comes all the same changes nothing.
    TreeDrag::dropOnTree(QStringLiteral("ID8"));
    EXPECT_EQ(field(Categories, 3, "IDPARENT"), QStringLiteral("0"));
    // Not even UpdateCounters was called, the call that ends the successful drops in these tests.
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(TreeDragTest, ADiskDroppedOnAnotherNodeLeavesTheListAndTheContentsPane)
{
    addDisk(1, 2, 1);
    addDisk(2, 2, 1);
    fill(Categories, QStringLiteral("ID2"));
    window.list = &list;
    listRow(QStringLiteral("ID7E"));
    listRow(QStringLiteral("ID1"));
    listRow(QStringLiteral("ID2"));
    // The dragged row is also the remembered one, so the drop has to forget it; otherwise the end
    // of the drag would try to select a row that has left the list.
    window.remembered = QStringLiteral("ID1");
    window.showsFolder = true;
    dragFromList(QStringLiteral("ID1"));

    ASSERT_TRUE(TreeDrag::dropAllowed(QStringLiteral("ID3")));
    TreeDrag::dropOnTree(QStringLiteral("ID3"));

    // Only the category of disk 1 changes, from 2 to 3. Its location stays 1, and disk 2 is
    // untouched.
    EXPECT_EQ(column(QStringLiteral("SELECT IDC || ':' || IDX FROM CDs ORDER BY IDCD")), QStringLiteral("3:1 2:1"));
    // The order matters here: the remembered key, the contents pane and the selection are cleared
    // while the row still exists, then the row goes and the counts follow.
    EXPECT_EQ(window.calls, QStringList({"setRememberedKey ", "clearDiskContents", "clearDiskSelection",
                                         "removeDiskRow ID1", "UpdateCounters"}));
    // The recording window hands UpdateCounters on to the real procedure, so these texts show true
    // counts: Music held two disks and gave one to Movies.
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID3")).data().toString(), QStringLiteral("Movies (1)"));
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID2")).data().toString(), QStringLiteral("Music (1)"));

    // The end of the drag: the remembered row was dropped, so no row stays selected. The
    // button came up in the drag, so no mouse-up of the list follows: the drag's end sets the
    // commands by the selection itself.
    window.calls.clear();
    frame.calls.clear();
    Lists::diskDragEnded();
    // With the remembered key empty there is no selectDiskRow call.
    EXPECT_EQ(window.calls, QStringList({"setDiskListMouseDown 0", "MenuNoBorrow"}));
    EXPECT_EQ(frame.calls, QStringList({"MenuUpdate"}));
    EXPECT_FALSE(TreeDropState::TreeAcceptsDrops);

    // Without a drop, the row selected at the press is selected again.
    window.remembered = QStringLiteral("ID2");
    dragFromList(QStringLiteral("ID2"));
    window.calls.clear();
    frame.calls.clear();
    Lists::diskDragEnded();
    // The key is cleared once the row is selected, so a later drag cannot bring back an old
    // selection.
    EXPECT_EQ(window.calls,
              QStringList({"setDiskListMouseDown 0", "selectDiskRow ID2", "setRememberedKey ", "MenuNoBorrow"}));
    EXPECT_EQ(frame.calls, QStringList({"MenuUpdate"}));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(TreeDragTest, ADiskThatStaysListedShowsItsNewPath)
{
    struct Case {
        const char* what;
        qint16 mode;
        bool advanced;
        const char* listed;
        const char* target;
        const char* filing; // IDC:IDX afterwards
        const char* cell;
    };
    const Case cases[] = {
        {"the root listed", Categories, false, "ID0", "ID8", "8:1", "Music/Jazz/Bebop"},
        {"the root listed, locations", Locations, false, "ID0", "ID3", "2:3", "Cabinet A-D/Shelf 1"},
        {"advanced mode, within the listed subtree", Categories, true, "ID2", "ID7", "7:1", "Music/Jazz"},
        {"advanced mode, onto the listed node", Categories, true, "ID2", "ID2", "2:1", "Music"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case refiles the same disk from 2:1; a row left from the previous case would also
        // add a second value to the query below.
        exec(QStringLiteral("DELETE FROM CDs"));
        addDisk(1, 2, 1);
        list.clear();
        window.rows = 0;
        window.list = &list;
        // Both path cells start as "old", so a cell that was not rewritten shows up even where the
        // filing stays the same, as in the last case.
        listRow(QStringLiteral("ID1"), QStringLiteral("old"), QStringLiteral("old"));
        Lists::SubtreeMode = c.advanced;
        fill(c.mode, QString::fromLatin1(c.listed));
        dragFromList(QStringLiteral("ID1"));
        TreeDrag::dropOnTree(QString::fromLatin1(c.target));

        EXPECT_EQ(column(QStringLiteral("SELECT IDC || ':' || IDX FROM CDs")), QString::fromLatin1(c.filing));
        const Lists::DiskRow& row = list.row(0);
        // A drop in the category tree rewrites the category cell, one in the location tree the box
        // cell.
        EXPECT_EQ(c.mode == Categories ? row.category : row.box, QString::fromLatin1(c.cell));
        // The disk still belongs to what is listed, so its row is neither removed nor deselected.
        EXPECT_EQ(window.calls, QStringList({"UpdateCounters"}));
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(TreeDragTest, ANodeMovesInTheCatalogTheTreeAndTheGroupRows)
{
    fill(Categories, QStringLiteral("ID2"));
    window.list = &list;
    listRow(QStringLiteral("ID7E"));

    // A child of the listed node moves elsewhere: its group row goes.
    dragFromTree(QStringLiteral("ID7"));
    ASSERT_TRUE(TreeDrag::dropAllowed(QStringLiteral("ID3")));
    TreeDrag::dropOnTree(QStringLiteral("ID3"));
    // Read from the child Bebop, because moving Jazz must rewrite the stored paths of its whole
    // subtree: ID2E gives way to ID3E in the Pedigree, and Music to Movies in the Catpath.
    EXPECT_EQ(field(Categories, 8, "Pedigree") + u'|' + field(Categories, 8, "Catpath"),
              QStringLiteral("ID0EID3EID7EID8E|Movies/Jazz/Bebop"));
    EXPECT_EQ(window.tree.parentKey(QStringLiteral("ID7")), QStringLiteral("ID3"));
    // Bebop travels with Jazz and keeps it as parent.
    EXPECT_EQ(window.tree.parentKey(QStringLiteral("ID8")), QStringLiteral("ID7"));
    EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID2"));
    EXPECT_EQ(window.calls, QStringList({"removeDiskRow ID7E", "UpdateCounters"}));
    EXPECT_EQ(list.rowCount(), 0);

    // A node dropped on the listed node gets a group row, and the tree is sorted by name.
    window.calls.clear();
    dragFromTree(QStringLiteral("ID5"));
    TreeDrag::dropOnTree(QStringLiteral("ID2"));
    dragFromTree(QStringLiteral("ID4"));
    TreeDrag::dropOnTree(QStringLiteral("ID2"));
    // Software was dropped first and Photos second, so this order can only come from sorting.
    EXPECT_EQ(texts(window.tree, QStringLiteral("ID2")), QStringLiteral("Photos (0), Software (0)"));
    ASSERT_EQ(list.rowCount(), 2);
    // The list, unlike the tree, keeps the order of the drops, and its row has the plain name
    // without a count.
    EXPECT_EQ(list.row(0).key + u'|' + list.row(0).name, QStringLiteral("ID5E|Software"));
    EXPECT_EQ(field(Categories, 5, "Catpath"), QStringLiteral("Music/Software"));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(TreeDragTest, AdvancedModeMovesDisksAndMarksWithTheSubtree)
{
    addDisk(10, 7, 1);
    addDisk(11, 3, 1);
    Lists::SubtreeMode = true;
    fill(Categories, QStringLiteral("ID2"));
    // No list model is given in this test, so the row count is set directly; removeDiskRow and
    // AddDriveRecord then change it.
    window.rows = 2;
    // Marks the listed subtree beforehand, so that the plain pictures expected after the first
    // move prove that marks were taken off.
    SubtreeMarks::CatTreeChangeNonSelectedIcon(window.tree, QStringLiteral("ID2"), true);
    auto image = [this](const char* key) {
        return window.tree.indexOf(QString::fromLatin1(key)).data(CatTreeModel::ImageRole).toString();
    };

    // Out of the listed subtree: its disks leave the list, its pictures are the plain ones.
    dragFromTree(QStringLiteral("ID7"));
    TreeDrag::dropOnTree(QStringLiteral("ID3"));
    // Disk 10 is filed under the moved node 7 and leaves with it.
    EXPECT_EQ(window.calls, QStringList({"removeDiskRow ID10", "UpdateCounters"}));
    EXPECT_EQ(image("ID7") + u' ' + image("ID8") + u' ' + image("ID2"), QStringLiteral("CAT CAT CATSEL"));

    // Into it: the disks of the moved subtree join the list, marked.
    window.calls.clear();
    dragFromTree(QStringLiteral("ID3"));
    TreeDrag::dropOnTree(QStringLiteral("ID2"));
    // Jazz was moved under Movies above, so this one drop brings both disks. The recorded paths
    // are already the new ones: the records have to be read after the catalog has changed.
    EXPECT_EQ(window.calls, QStringList({"AddDriveRecord ID10 CDROM Music/Movies/Jazz|Others|",
                                         "AddDriveRecord ID11 CDROM Music/Movies|Others|", "UpdateCounters"}));
    EXPECT_EQ(image("ID3") + u' ' + image("ID7") + u' ' + image("ID8"), QStringLiteral("CATSEL CATSEL CATSEL"));
    // No disk is filed in Music itself; the 2 comes from disk 10 in Jazz and disk 11 in Movies,
    // since the count covers the subtree in this mode.
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID2")).data().toString(), QStringLiteral("Music (2)"));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(TreeDragTest, AGroupRowMovesItsNodeAndLeavesTheList)
{
    fill(Categories, QStringLiteral("ID2"));
    window.list = &list;
    listRow(QStringLiteral("ID7E"));
    window.remembered = QStringLiteral("ID7E");
    dragFromList(QStringLiteral("ID7E"));

    TreeDrag::dropOnTree(QStringLiteral("ID0"));
    // The root adds nothing to a path, so Bebop's shrinks from Music/Jazz/Bebop to Jazz/Bebop.
    EXPECT_EQ(field(Categories, 7, "IDPARENT") + u'|' + field(Categories, 8, "Catpath"),
              QStringLiteral("0|Jazz/Bebop"));
    EXPECT_EQ(window.tree.parentKey(QStringLiteral("ID7")), QStringLiteral("ID0"));
    // Keeps the first two children of the root, enough to see Jazz sorted in after Games.
    EXPECT_EQ(texts(window.tree, QStringLiteral("ID0")).section(QStringLiteral(", "), 0, 1),
              QStringLiteral("Games (0), Jazz (0)"));
    EXPECT_EQ(window.calls,
              QStringList({"setRememberedKey ", "clearDiskSelection", "removeDiskRow ID7E", "UpdateCounters"}));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(TreeDragTest, AFailedMoveLeavesTheCatalogTheTreeAndTheListAsTheyWere)
{
    fill(Categories, QStringLiteral("ID2"));
    window.list = &list;
    listRow(QStringLiteral("ID7E"));
    // The node's parent changed behind the tree: the move is refused by the catalog.
    exec(QStringLiteral("UPDATE Categories SET IDPARENT = 3 WHERE ID = 7"));
    // Taken after the direct update, so it already holds 3 as the parent of node 7, while the tree
    // still shows 2.
    const QString before = treeRows(Categories);

    dragFromTree(QStringLiteral("ID7"));
    TreeDrag::dropOnTree(QStringLiteral("ID4"));
    EXPECT_EQ(treeRows(Categories), before);
    // The tree keeps its old view and is not corrected to the catalog's parent 3.
    EXPECT_EQ(window.tree.parentKey(QStringLiteral("ID7")), QStringLiteral("ID2"));
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_TRUE(window.calls.isEmpty());
    // A transaction left open by the failure would take in whatever is written next.
    EXPECT_FALSE(CatalogDatabase.inTransaction());
    // Stops the test when no report came, because the next line reads the first one.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("MainWindow.dropOnTree("))) << reports[0].toStdString();
}

} // namespace
