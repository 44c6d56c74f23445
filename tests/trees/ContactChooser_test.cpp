// The contact chooser's logic: OK follows the selection, New creates a contact that stays
// whatever the outcome, and OK hands back the contact's key and plain name.

#include "TreeTestSupport.h"

#include "trees/ContactChooser.h"

namespace {

class ContactChooserTest : public TreeCatalog {
protected:
    void SetUp() override
    {
        TreeCatalog::SetUp();
        addNode(Contacts, 2, QStringLiteral("Bob"), 0);
        addDisk(1, 1, 1, 2);
    }
    ContactChooser chooser;
};

TEST_F(ContactChooserTest, OkIsEnabledExactlyWhileAContactIsSelected)
{
    chooser.load();
    EXPECT_EQ(chooser.tree().selectedKey(), QStringLiteral("ID0"));
    EXPECT_FALSE(chooser.okEnabled());
    chooser.tree().select(QStringLiteral("ID2"));
    chooser.CheckOk();
    EXPECT_TRUE(chooser.okEnabled());
    chooser.tree().select(QStringLiteral("ID0"));
    chooser.treeEvent();
    EXPECT_FALSE(chooser.okEnabled());

    // OK gives the plain name, never a count.
    chooser.tree().select(QStringLiteral("ID2"));
    chooser.confirm();
    EXPECT_EQ(chooser.NewDiskBor, QStringLiteral("ID2"));
    EXPECT_EQ(chooser.BorrowerName, QStringLiteral("Bob"));
    EXPECT_FALSE(chooser.AddBor);
}

TEST_F(ContactChooserTest, ANewContactStaysAndCanBeNamedAndChosen)
{
    chooser.load();
    chooser.addContact();
    EXPECT_TRUE(chooser.AddBor);
    EXPECT_EQ(column(QStringLiteral("SELECT Name || ':' || IDPARENT FROM Borrows WHERE ID = 3")),
              QStringLiteral("New contact:0"));
    EXPECT_EQ(chooser.tree().editMarker(), QStringLiteral("ID3"));
    // A cancel here would leave NewDiskBor empty and the contact stored.
    EXPECT_TRUE(chooser.NewDiskBor.isEmpty());

    QString typed = QStringLiteral("Alice");
    chooser.storeEditedNodeName(typed);
    EXPECT_EQ(field(Contacts, 3, "Name") + u'|' + field(Contacts, 3, "Catpath"), QStringLiteral("Alice|Alice"));
    chooser.treeEvent();
    EXPECT_EQ(texts(chooser.tree(), QStringLiteral("ID0")), QStringLiteral("Alice, Bob, Quilleran"));
    EXPECT_TRUE(chooser.okEnabled());
    chooser.confirm();
    EXPECT_EQ(chooser.NewDiskBor, QStringLiteral("ID3"));
    EXPECT_EQ(chooser.BorrowerName, QStringLiteral("Alice"));
}

} // namespace
