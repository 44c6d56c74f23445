// The tree pane of the main window: its events, the Categories menu as its context menu, the
// search scope, and the refill after other windows added nodes (the marking of the listed
// subtree is tried on the assembled program's tree).

#include "TreeTestSupport.h"

#include "base/InterfaceTexts.h"
#include "catalog/ConnectionState.h"
#include "mainwindow/CommandIds.h"
#include "state/CatalogState.h"
#include "trees/TreePane.h"
#include "trees/TreeWindows.h"

namespace {

class RecordingTreeWindows : public TreeWindows {
public:
    QStringList calls;
    QString showNodeProperties(const QObject* owner, const NodeRequest& r) override
    {
        // The owner is written only as set or none, since a pointer's value would differ from run
        // to run.
        calls << QStringLiteral("NodePropertiesDialog owner=%1 mode=%2 ID=%3 fromProperties=%4 fromDiskList=%5")
                     .arg(owner ? QStringLiteral("set") : QStringLiteral("none"))
                     .arg(r.mode)
                     .arg(r.ID)
                     .arg(int(r.FromProperties))
                     .arg(int(r.FromDiskList));
        // Returns at once with a null string, so the command under test goes on without waiting
        // for a dialog.
        return QString();
    }
};

class TreePaneTest : public TreeCatalog {
protected:
    void SetUp() override
    {
        TreeCatalog::SetUp();
        addNode(Categories, 7, QStringLiteral("Jazz"), 2);
        addNode(Categories, 8, QStringLiteral("Bebop"), 7);
        MainFormFrame::install(&frame);
        TreeWindows::install(&windows);
        ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
        // Comes after the nodes are added, because the tree shows what the catalog held when it
        // was filled.
        Trees::CategoryFill(window.tree, Categories);
        window.calls.clear();
    }
    void TearDown() override
    {
        ErrorHandling::setReportPresenter({});
        TreeWindows::uninstall(&windows);
        MainFormFrame::uninstall(&frame);
        TreePane::DragNodeKey.clear();
        // The base fixture resets ReadOnlyMode but not this flag, which would otherwise reach the
        // next test.
        IsNotConnected = false;
        TreeCatalog::TearDown();
    }
    QString image(const char* key) const
    {
        return window.tree.indexOf(QString::fromLatin1(key)).data(CatTreeModel::ImageRole).toString();
    }

    RecordingFrame frame;
    RecordingTreeWindows windows;
    ScriptedPrompts prompts;
    QStringList reports;
};

TEST_F(TreePaneTest, TheContextMenuHidesWhatCannotApplyAndTheMenuBarShowsAllAgain)
{
    struct Case {
        const char* what;
        const char* node;
        // The commands that must be invisible at the moment the menu is up, not afterwards.
        QList<qint32> hidden;
    };
    const Case cases[] = {
        {"empty space",
         "",
         {cmd(CommandId::CategoryRename), cmd(CommandId::CategoryDelete), cmd(CommandId::CategoryProperties),
          cmd(CommandId::CategorySearch)}},
        {"the root", "ID0", {cmd(CommandId::CategorySearch)}},
        {"another node", "ID2", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so visibility set by an earlier case cannot satisfy the checks.
        frame.visible.clear();
        frame.calls.clear();
        QList<qint32> hiddenWhileShown;
        int shown = 0;
        // The callback takes the place of showing the menu. Visibility has to be read inside it,
        // because the commands are visible again by the time treeReleased returns.
        TreePane::treeReleased(Qt::RightButton, QString::fromLatin1(c.node), [&] {
            ++shown;
            for (auto it = frame.visible.cbegin(); it != frame.visible.cend(); ++it) {
                if (!it.value())
                    hiddenWhileShown << it.key();
            }
        });
        // QHash gives its entries in no fixed order, so both lists are sorted before they are
        // compared.
        std::sort(hiddenWhileShown.begin(), hiddenWhileShown.end());
        QList<qint32> expected = c.hidden;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(hiddenWhileShown, expected);
        // The Categories menu of the menu bar uses the same commands, so each must be visible
        // again. A command that was never set would read as false here and fail.
        for (const qint32 id : {cmd(CommandId::CategoryRename), cmd(CommandId::CategoryDelete),
                                cmd(CommandId::CategoryProperties), cmd(CommandId::CategorySearch)})
            EXPECT_TRUE(frame.visible.value(id)) << id;
        // The commands are evaluated last, once their visibility is restored.
        EXPECT_EQ(frame.calls.last(), QStringLiteral("MenuUpdate"));
    }

    // The left button shows no menu; without a catalog the commands are not evaluated.
    IsNotConnected = true;
    frame.calls.clear();
    int shown = 0;
    TreePane::treeReleased(Qt::LeftButton, QStringLiteral("ID2"), [&] { ++shown; });
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(frame.calls.contains(QStringLiteral("MenuUpdate")));
}

TEST_F(TreePaneTest, APressRecordsTheDraggedNodeAndARightPressSelectsTheClickedNode)
{
    window.tree.select(QStringLiteral("ID2"));
    TreePane::treePressed(Qt::LeftButton, QStringLiteral("ID7"));
    EXPECT_EQ(TreePane::DragNodeKey, QStringLiteral("ID7"));
    // A press on empty space keeps the key of the last pressed node.
    TreePane::treePressed(Qt::LeftButton, QString());
    EXPECT_EQ(TreePane::DragNodeKey, QStringLiteral("ID7"));
    EXPECT_TRUE(window.calls.isEmpty());

    // The right button leaves DragNodeKey; the node clicked becomes the one the menu acts on.
    TreePane::treePressed(Qt::RightButton, QStringLiteral("ID3"));
    EXPECT_EQ(TreePane::DragNodeKey, QStringLiteral("ID7"));
    EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID3"));
    // ALL is the CurrentDType the base fixture sets; the two numbers are ForceUpdate and
    // IsSelected.
    EXPECT_EQ(window.calls, QStringList({"CheckTab ALL ID3 0 1"}));
    window.calls.clear();
    // Neither the node already selected nor empty space gives a reason to list anything again.
    TreePane::treePressed(Qt::RightButton, QStringLiteral("ID3"));
    TreePane::treePressed(Qt::RightButton, QString());
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID3"));
}

TEST_F(TreePaneTest, AClickOrACollapseListsTheNode)
{
    // Lists the node it is given, with no need for that node to be selected first.
    TreePane::listNodeDisks(QStringLiteral("ID5"));
    window.tree.select(QStringLiteral("ID2"));
    TreePane::nodeCollapsed(QStringLiteral("ID3")); // not the selected node
    TreePane::nodeCollapsed(QStringLiteral("ID2"));
    // Three handlers ran but two listings are expected: collapsing a node that is not selected
    // lists nothing.
    EXPECT_EQ(window.calls, QStringList({"CheckTab ALL ID5 0 1", "CheckTab ALL ID2 0 1"}));
}

TEST_F(TreePaneTest, F2RenamesExceptInReadOnlyModeAndNeverTheRoot)
{
    ReadOnlyMode = true;
    window.tree.select(QStringLiteral("ID2"));
    TreePane::treeKeyPressed(Qt::Key_F2);
    EXPECT_TRUE(window.tree.editMarker().isEmpty());

    ReadOnlyMode = false;
    window.tree.select(QStringLiteral("ID0"));
    TreePane::treeKeyPressed(Qt::Key_F2);
    // This counts the prompts since the test began, so it also shows that F2 in read-only mode was
    // refused without a message.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("Cannot rename the root item."));
    EXPECT_TRUE(window.tree.editMarker().isEmpty());

    window.tree.select(QStringLiteral("ID7"));
    TreePane::treeKeyPressed(Qt::Key_F3);
    EXPECT_TRUE(window.tree.editMarker().isEmpty());
    TreePane::treeKeyPressed(Qt::Key_F2);
    EXPECT_EQ(window.tree.editMarker(), QStringLiteral("ID7"));

    // The edit commits: the name and the paths are stored, the sort waits for the next event.
    QString text = QStringLiteral("Cool jazz");
    TreePane::storeEditedNodeName(text);
    EXPECT_EQ(text, QStringLiteral("Cool jazz (0)"));
    // Checked on the child, whose stored path contains the new name of its parent.
    EXPECT_EQ(field(Categories, 8, "Catpath"), QStringLiteral("Music/Cool jazz/Bebop"));
    EXPECT_TRUE(Trees::CatTreeResort);
    // The release of the key is that next event; it carries out the waiting sort and clears the
    // flag.
    TreePane::treeKeyReleased();
    EXPECT_FALSE(Trees::CatTreeResort);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(TreePaneTest, FocusEnablesTheToolbarsDeleteAndPropertiesButtons)
{
    ReadOnlyMode = true;
    TreePane::enableTreeCommands();
    EXPECT_TRUE(frame.enabled.value(cmd(CommandId::TbProperties)));
    // The second argument is what an unset command would give. It is true here, and false by
    // default where enabling is expected, so a button that was never set fails either way.
    EXPECT_FALSE(frame.enabled.value(cmd(CommandId::TbDelete), true));
    ReadOnlyMode = false;
    TreePane::enableTreeCommands();
    EXPECT_TRUE(frame.enabled.value(cmd(CommandId::TbDelete)));

    // With no node in the tree there is nothing to act on, so both buttons go off although the
    // catalog is writable.
    window.tree.clear();
    TreePane::enableTreeCommands();
    EXPECT_FALSE(frame.enabled.value(cmd(CommandId::TbProperties), true));
    EXPECT_FALSE(frame.enabled.value(cmd(CommandId::TbDelete), true));
}

TEST_F(TreePaneTest, SearchingWithinTheListedNode)
{
    // The scope follows the listed node and not the tree's selection. With the root listed, the
    // search is not narrowed.
    ViewState::CurrentNodeKey = QStringLiteral("ID0");
    EXPECT_FALSE(TreePane::categorySearchScope().pInCat);
    ViewState::CurrentNodeKey = QStringLiteral("ID7");
    const TreePane::SearchScope scope = TreePane::categorySearchScope();
    EXPECT_TRUE(scope.pInCat);
    EXPECT_EQ(scope.pCatMode, Categories);
    // Holds the number of the node, not of a disk: key ID7 gives 7.
    EXPECT_EQ(scope.pIDCD, 7);
    EXPECT_EQ(scope.pPath, QStringLiteral("-"));
}

TEST_F(TreePaneTest, TheCommandsOpenTheNodePropertiesDialog)
{
    window.tree.select(QStringLiteral("ID7"));
    TreePane::addChildNode();
    TreePane::openNodeProperties();
    // Works on the node number passed in, so it opens node 8 while node 7 stays selected.
    TreePane::GetCatProperties(8, true);
    EXPECT_EQ(windows.calls,
              QStringList({"NodePropertiesDialog owner=none mode=0 ID=-1 fromProperties=0 fromDiskList=0",
                           "NodePropertiesDialog owner=none mode=0 ID=7 fromProperties=0 fromDiskList=0",
                           "NodePropertiesDialog owner=none mode=0 ID=8 fromProperties=0 fromDiskList=1"}));
}

TEST_F(TreePaneTest, QuickAddStoresANodeUnderTheSelectedOneAndStartsItsRename)
{
    window.tree.select(QStringLiteral("ID7"));
    TreePane::quickAddNode();
    // The highest stored ID was 8, so the new node gets 9, with the selected node 7 as its parent.
    EXPECT_EQ(column(QStringLiteral("SELECT Name || ':' || IDPARENT FROM Categories WHERE ID = 9")),
              QStringLiteral("New category:7"));
    // The new node is put into editing at once, so its preset name can be typed over.
    EXPECT_EQ(window.tree.editMarker(), QStringLiteral("ID9"));
    EXPECT_EQ(frame.calls.last(), QStringLiteral("MenuUpdate"));
}

TEST_F(TreePaneTest, TheTreeIsRebuiltOnlyForTheKindThatWasCreated)
{
    window.tree.select(QStringLiteral("ID8"));
    ViewState::CurrentNodeKey = QStringLiteral("ID8");
    // Written straight to the tables, so the tree model knows nothing of Blues until it is
    // refilled.
    addNode(Categories, 9, QStringLiteral("Blues"), 2);
    addNode(Locations, 5, QStringLiteral("Drawer"), 0);

    // The first flag stands for categories, the kind this tree shows. With only the other two set,
    // nothing is rebuilt and Blues stays absent.
    TreePane::UpdateMainCatTree(false, true, true);
    EXPECT_FALSE(window.tree.contains(QStringLiteral("ID9")));

    Lists::SubtreeMode = true;
    TreePane::UpdateMainCatTree(true, false, false);
    EXPECT_TRUE(window.tree.contains(QStringLiteral("ID9")));
    // A refill replaces the nodes, so the selection and the listed node have to be carried over by
    // key.
    EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID8"));
    EXPECT_EQ(ViewState::CurrentNodeKey, QStringLiteral("ID8"));
    // The marks are put back too, and only from the listed node downwards: Bebop is marked, its
    // parent Jazz is not.
    EXPECT_EQ(image("ID8") + u' ' + image("ID7"), QStringLiteral("CATSEL CAT"));
    EXPECT_TRUE(window.calls.isEmpty()); // the disk list stays
}

} // namespace
