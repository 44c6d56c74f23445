// The node properties dialog's logic: a new node with its comment and card, an existing
// node's texts stored in one transaction with its subtree's paths, and the main window's tree
// and disk list following only after the commit.

#include "TreeTestSupport.h"

#include "platform/DbError.h"
#include "state/CatalogState.h"
#include "trees/NodeProperties.h"

namespace {

class NodePropertiesTest : public TreeCatalog {
protected:
    // Jazz goes under Music (2) as category 7 and Bob under the contact root as 2, so the next new
    // nodes get the IDs 8 and 3 that the tests look up.
    void SetUp() override
    {
        TreeCatalog::SetUp();
        MainFormFrame::install(&frame);
        addNode(Categories, 7, QStringLiteral("Jazz"), 2);
        addNode(Contacts, 2, QStringLiteral("Bob"), 0);
    }
    // Undoes what outlives a test body: the installed pointer to frame goes before frame is
    // destroyed, and window.list is cleared because a test may have pointed it at a list local to
    // its body.
    void TearDown() override
    {
        MainFormFrame::uninstall(&frame);
        window.list = nullptr;
        TreeCatalog::TearDown();
    }
    // Mode names the node table and id the node, -1 asking for a new one; both must be set before
    // load(), which fills the fields from them.
    NodeProperties opened(qint16 mode, qint32 id)
    {
        NodeProperties p;
        p.mode = mode;
        p.ID = id;
        p.load();
        return p;
    }
    // Joins a contact's texts into one string. IFNULL is needed because || with a Null operand
    // yields Null for the whole row; it also shows a Null as "-" while an empty text shows as
    // nothing.
    QString contactRow(int id)
    {
        return column(QStringLiteral("SELECT IFNULL(Name, '-') || '|' || IFNULL(Comment, '-') || '|' || "
                                     "IFNULL(Address, '-') || '|' || IFNULL(PhoneHome, '-') || '|' || "
                                     "IFNULL(PhoneWork, '-') || '|' || IFNULL(PhoneMobile, '-') || '|' || "
                                     "IFNULL(Email, '-') FROM Borrows WHERE ID = ?"),
                      {id});
    }

    RecordingFrame frame;
};

TEST_F(NodePropertiesTest, ANewNodeIsStoredWithItsCommentAndCard)
{
    Trees::CategoryFill(window.tree, Categories);
    window.tree.select(QStringLiteral("ID2"));
    NodeProperties category = opened(Categories, -1);
    EXPECT_EQ(category.fields.Name, QStringLiteral("New category"));
    EXPECT_EQ(category.caption(), QStringLiteral("Category"));
    EXPECT_FALSE(category.showsCard());
    category.fields.Comment = QStringLiteral("Old records");
    category.save();
    // Parent 2 is the node selected in the tree, and the path is built from it: Music plus the new
    // name gives "Music/New category".
    EXPECT_EQ(column(QStringLiteral("SELECT Name || '|' || IDPARENT || '|' || Comment || '|' || Catpath "
                                    "FROM Categories WHERE ID = 8")),
              QStringLiteral("New category|2|Old records|Music/New category"));
    EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID8"));
    EXPECT_EQ(texts(window.tree, QStringLiteral("ID2")), QStringLiteral("Jazz (0), New category (0)"));
    EXPECT_EQ(frame.calls, QStringList({"MenuUpdate"}));

    // A contact goes under the root; an emptied name is stored empty, an empty field as Null.
    Trees::CategoryFill(window.tree, Contacts);
    // Bob is selected here, yet the new contact must end up with parent 0, unlike the category
    // above, which went under the selected node.
    window.tree.select(QStringLiteral("ID2"));
    NodeProperties contact = opened(Contacts, -1);
    EXPECT_EQ(contact.fields.Name, QStringLiteral("New contact"));
    EXPECT_TRUE(contact.showsCard());
    contact.fields.Name.clear();
    contact.fields.Address = QStringLiteral("1 Main Street\nSpringfield");
    contact.fields.Email = QStringLiteral("ann@example.org");
    contact.save();
    // Nothing before the first bar is the empty name; each "-" is a Null. The line break in the
    // address is kept.
    EXPECT_EQ(contactRow(3), QStringLiteral("|-|1 Main Street\nSpringfield|-|-|-|ann@example.org"));
    EXPECT_EQ(field(Contacts, 3, "IDPARENT"), QStringLiteral("0"));
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID3")).data().toString(), QStringLiteral(" (0)"));
}

TEST_F(NodePropertiesTest, AnUnchangedNodeWritesNothing)
{
    Trees::CategoryFill(window.tree, Contacts);
    NodeProperties contact = opened(Contacts, 2);
    EXPECT_EQ(contact.fields.Name, QStringLiteral("Bob"));
    // Equal for a null and an empty QString alike, so this only says that the Null address loads
    // as no text.
    EXPECT_EQ(contact.fields.Address, QString());
    // Changed behind the dialog: an OK without a change of its own keeps it.
    exec(QStringLiteral("UPDATE Borrows SET Comment = 'kept' WHERE ID = 2"));
    contact.save();
    EXPECT_EQ(contactRow(2), QStringLiteral("Bob|kept|-|-|-|-|-"));
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(NodePropertiesTest, TheCommentAloneIsStoredAndTheSubtreePathsRecomputed)
{
    Trees::CategoryFill(window.tree, Categories);
    window.tree.select(QStringLiteral("ID2"));
    // Wrong paths are planted in Music and its child, so that a right path afterwards can only
    // come from a recomputation, though the name is unchanged.
    exec(QStringLiteral("UPDATE Categories SET Catpath = 'stale' WHERE ID IN (2, 7)"));
    NodeProperties music = opened(Categories, 2);
    music.fields.Comment = QStringLiteral("Vinyl and CDs");
    music.save();
    EXPECT_EQ(field(Categories, 2, "Comment") + u'|' + field(Categories, 7, "Catpath"),
              QStringLiteral("Vinyl and CDs|Music/Jazz"));
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID2")).data().toString(), QStringLiteral("Music (0)"));
    EXPECT_TRUE(window.calls.isEmpty());

    // The comment emptied again is stored as Null.
    NodeProperties again = opened(Categories, 2);
    EXPECT_EQ(again.fields.Comment, QStringLiteral("Vinyl and CDs"));
    again.fields.Comment.clear();
    again.save();
    EXPECT_EQ(field(Categories, 2, "Comment"), QStringLiteral("-"));
}

TEST_F(NodePropertiesTest, ARenameReachesTheTreeAndTheGroupRow)
{
    Trees::CategoryFill(window.tree, Categories);
    window.tree.select(QStringLiteral("ID2"));
    Lists::DiskListModel list;
    window.list = &list;
    Lists::DiskRow group;
    // The group row's key is the node key with an E at the end: node 7 is "ID7" in the tree and
    // "ID7E" in the list.
    group.key = QStringLiteral("ID7E");
    group.group = true;
    group.name = QStringLiteral("Jazz");
    list.appendRow(group);
    list.select(QStringLiteral("ID7E"));

    NodeProperties jazz = opened(Categories, 7);
    jazz.FromDiskList = true;
    jazz.fields.Name = QStringLiteral("Acid jazz");
    // Two lines, because the list row has room for one: it shows the first line followed by "
    // ...".
    jazz.fields.Comment = QStringLiteral("First line\r\nSecond line");
    jazz.save();
    EXPECT_EQ(field(Categories, 7, "Name") + u'|' + field(Categories, 7, "Catpath"),
              QStringLiteral("Acid jazz|Music/Acid jazz"));
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID7")).data().toString(), QStringLiteral("Acid jazz (0)"));
    EXPECT_EQ(QString(list.row(0).name + u"|" + list.row(0).comment), QStringLiteral("Acid jazz|First line ..."));
}

TEST_F(NodePropertiesTest, TheRootKeepsItsNameButSavesItsComment)
{
    Trees::CategoryFill(window.tree, Locations);
    NodeProperties root = opened(Locations, 0);
    EXPECT_TRUE(root.nameLocked());
    EXPECT_EQ(root.iconKey(), QStringLiteral("BOXS"));
    root.fields.Comment = QStringLiteral("The whole house");
    root.save();
    EXPECT_EQ(field(Locations, 0, "Comment"), QStringLiteral("The whole house"));
}

// IDs are counted per table, so "ID2" is Music among the categories and Bob among the contacts. A
// save that went by the key alone would rename Music in the tree; the second half shows the
// contact tree and does expect the new label.
TEST_F(NodePropertiesTest, AContactRenamedFromTheDiskPropertiesReachesOnlyTheContactTree)
{
    // The main window shows the categories: its node "ID2" is Music, not the contact.
    Trees::CategoryFill(window.tree, Categories);
    NodeProperties bob = opened(Contacts, 2);
    bob.FromProperties = true;
    bob.fields.Name = QStringLiteral("Robert");
    bob.save();
    EXPECT_EQ(bob.sName(), QStringLiteral("Robert"));
    EXPECT_EQ(field(Contacts, 2, "Name"), QStringLiteral("Robert"));
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID2")).data().toString(), QStringLiteral("Music (0)"));

    Trees::CategoryFill(window.tree, Contacts);
    NodeProperties again = opened(Contacts, 2);
    again.FromProperties = true;
    again.fields.Name = QStringLiteral("Bobby");
    again.save();
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID2")).data().toString(), QStringLiteral("Bobby (0)"));
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(NodePropertiesTest, AFailedSaveChangesNothingAndCanBeRepeated)
{
    Trees::CategoryFill(window.tree, Categories);
    window.tree.select(QStringLiteral("ID7"));
    NodeProperties jazz = opened(Categories, 7);
    jazz.fields.Name = QStringLiteral("Acid jazz");
    // The row vanishes after load(), so the save fails inside its work on the catalog. The tree
    // must still say Jazz, since it follows only a stored change.
    exec(QStringLiteral("DELETE FROM Categories WHERE ID = 7"));
    EXPECT_EQ(TestCatalog::errorNumber([&] { jazz.save(); }), DbError::NoCurrentRecord);
    EXPECT_FALSE(CatalogDatabase.inTransaction());
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID7")).data().toString(), QStringLiteral("Jazz (0)"));

    addNode(Categories, 7, QStringLiteral("Jazz"), 2);
    // The same object is saved again without a new load(): the typed name has survived the failure
    // and now finds its row.
    jazz.save();
    EXPECT_EQ(field(Categories, 7, "Name"), QStringLiteral("Acid jazz"));
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID7")).data().toString(), QStringLiteral("Acid jazz (0)"));
    EXPECT_EQ(window.calls, QStringList());
}

} // namespace
