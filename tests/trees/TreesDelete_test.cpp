// Deleting a node with its subtree and with what is filed under it: the nodes that stay, the
// question before the transaction, the disks of a category or location subtree, the loans of
// a contact, and a main window that changes only after the commit.

#include "TreeTestSupport.h"

#include "base/InterfaceTexts.h"
#include "platform/DbError.h"

using TestCatalog::errorNumber;

namespace {

// Gives each test a small catalog in which node, disk and contact numbers overlap, so that a
// deletion matching the wrong number shows. A test fills the window's tree, selects a node or a
// list row, queues an answer and calls Trees::CatTreeDelete. It then compares catalog(), a text of
// the affected tables, with the expected rows, and window.calls with the expected order of window
// updates. SetUp runs the base fixture first, because the rows added here hang below its nodes.
class TreeDelete : public TreeCatalog {
protected:
    void SetUp() override
    {
        TreeCatalog::SetUp();
        // Music (2) holds Jazz (7), which holds Bebop (8); Movies (3) lies beside them.
        addNode(Categories, 7, QStringLiteral("Jazz"), 2);
        addNode(Categories, 8, QStringLiteral("Bebop"), 7);
        addNode(Contacts, 2, QStringLiteral("Bea"), 0);
        // The arguments are disk, category, location and, for a lent disk, the contact: disk 1
        // lies in Music at location 1 and is lent to Bea (2). Disk 4 has no borrower, which is
        // stored as IDB -1.
        addDisk(1, 2, 1, 2);
        addDisk(2, 7, 2, 2);
        addDisk(3, 8, 3, 1);
        addDisk(4, 3, 1);
        for (int d = 1; d <= 4; ++d) {
            // Path and element take the number of their disk, so an F or E entry in catalog()
            // names the disk it belongs to.
            exec(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (?, ?, '/')"), {d, d});
            exec(QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName) VALUES (?, ?, 'f')"), {d, d});
            // A NULL Mode marks the scope of a disk, while the node scopes below carry the number
            // of their tree. An IDCD of 2 can therefore mean disk 2, category 2 or contact 2.
            exec(QStringLiteral("INSERT INTO SearchWhere (IDCD, Path, Mode) VALUES (?, 'disk', NULL)"), {d});
        }
        // Disk 4 is left out by its IDB of -1 and keeps NULL in both loan fields.
        exec(QStringLiteral("UPDATE CDs SET LoanStart = 40000, LoanComment = 'soon' WHERE IDB >= 0"));
        // Past loans: disk 1 to Bea, disk 4 to Quilleran, disk 2 to Bea.
        exec(QStringLiteral("INSERT INTO LoanHistory (IDHistory, IDCD, IDB) VALUES (1, 1, 2), (2, 4, 1), (3, 2, 2)"));
        // Saved scopes of nodes 2, 7, 3 of the categories and of contact 2.
        exec(QStringLiteral("INSERT INTO SearchWhere (IDCD, Path, Mode) VALUES (2, '-', 0), (7, '-', 0), (3, '-', 0), "
                            "(2, '-', 2)"));
    }

    // What the catalog holds that a deletion can change.
    static QString catalog()
    {
        // Joining a NULL with || makes the whole text NULL, so nullable fields go through IFNULL.
        // D3:1:-1:40000.0:soon reads as disk 3, lent to contact 1, IsLend -1, then start and
        // comment. Values must hold no blanks, since the blanks between rows become commas.
        return column(QStringLiteral("SELECT 'C' || ID FROM Categories UNION ALL SELECT 'B' || ID FROM Boxes UNION ALL "
                                     "SELECT 'P' || ID FROM Borrows UNION ALL "
                                     "SELECT 'D' || IDCD || ':' || IDB || ':' || IFNULL(IsLend, '-') || ':' || "
                                     "IFNULL(LoanStart, '-') || "
                                     "':' || IFNULL(LoanComment, '-') FROM CDs UNION ALL "
                                     "SELECT 'F' || IDCD FROM Paths UNION ALL SELECT 'E' || ID FROM Elements UNION ALL "
                                     "SELECT 'H' || IDHistory FROM LoanHistory UNION ALL "
                                     "SELECT 'S' || IDCD || ':' || IFNULL(Mode, '-') FROM SearchWhere"))
            .replace(u' ', u',');
    }

    PromptsWatchingTheTransaction prompts;
};

// A refused deletion shows one critical message instead of a question and leaves both catalog and
// window untouched.
TEST_F(TreeDelete, TheRootAndTheDefaultNodeStay)
{
    struct Case {
        qint16 mode;
        QString key;
        bool fromDiskList;
        QString message;
    };
    const Case cases[] = {
        {Categories, QStringLiteral("ID0"), false, lngCannotDeleteRootItem},
        {Locations, QStringLiteral("ID0"), false, lngCannotDeleteRootItem},
        {Contacts, QStringLiteral("ID0"), false, lngCannotDeleteRootItem},
        {Categories, QStringLiteral("ID1"), false, lngCannotDeleteThisItem},
        {Locations, QStringLiteral("ID1"), false, lngCannotDeleteThisItem},
        // Whichever way it is asked for.
        {Locations, QStringLiteral("ID1"), true, lngCannotDeleteThisItem},
    };
    const QString before = catalog();
    for (const Case& c : cases) {
        Trees::CategoryFill(window.tree, c.mode);
        // For the disk list case the tree stands on the root while the list row is ID1E. The
        // message for the default node then proves that the key came from the list; the tree's key
        // would have given the root message.
        window.tree.select(c.fromDiskList ? QStringLiteral("ID0") : c.key);
        window.selected = c.fromDiskList ? c.key + u'E' : QString();
        window.calls.clear();
        prompts.clear();
        Trees::CatTreeDelete(c.fromDiskList, false);
        // Stops the test here if nothing was shown, because front() of an empty list is undefined.
        ASSERT_EQ(prompts.shown().size(), 1u) << c.key.toStdString();
        EXPECT_EQ(prompts.shown().front().text, c.message);
        EXPECT_EQ(prompts.shown().front().icon, Prompts::Icon::Critical);
        EXPECT_EQ(catalog(), before);
        EXPECT_TRUE(window.calls.isEmpty());
    }

    // Contact 1 is no default node.
    Trees::CategoryFill(window.tree, Contacts);
    window.tree.select(QStringLiteral("ID1"));
    prompts.answerNext(Prompts::Answer::Yes);
    Trees::CatTreeDelete(false, false);
    EXPECT_EQ(column(QStringLiteral("SELECT ID FROM Borrows ORDER BY ID")), QStringLiteral("0 2"));
}

TEST_F(TreeDelete, NoChangesNothingAndIsAskedOutsideATransaction)
{
    const QString before = catalog();
    Trees::CategoryFill(window.tree, Categories);
    window.tree.select(QStringLiteral("ID2"));
    prompts.answerNext(Prompts::Answer::No);
    Trees::CatTreeDelete(false, false);
    ASSERT_EQ(prompts.shown().size(), 1u);
    const Prompts::Message& asked = prompts.shown().front();
    EXPECT_EQ(asked.text, lngConfirmDeleteCategory);
    EXPECT_EQ(asked.buttons, Prompts::Buttons::YesNo);
    // With No as the default answer, confirming the box without choosing deletes nothing.
    EXPECT_EQ(asked.defaultAnswer, Prompts::Answer::No);
    EXPECT_EQ(asked.icon, Prompts::Icon::Warning);
    EXPECT_FALSE(prompts.askedInTransaction);
    EXPECT_EQ(catalog(), before);
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_TRUE(window.tree.contains(QStringLiteral("ID2")));
}

// Music takes Jazz and Bebop along, and with them disks 1, 2 and 3, each filed at a different
// depth of the subtree.
TEST_F(TreeDelete, ACategoryGoesWithEveryDiskOfItsSubtree)
{
    Trees::CategoryFill(window.tree, Categories);
    EXPECT_EQ(texts(window.tree), QStringLiteral("All categories (4)"));
    window.tree.select(QStringLiteral("ID2"));
    // A selected row and listed rows make clearDiskSelection the first expected call; the next
    // test sets neither and expects no such call.
    window.selected = QStringLiteral("ID4");
    window.rows = 2;
    prompts.answerNext(Prompts::Answer::Yes);
    Trees::CatTreeDelete(false, false);

    // H1 and H3 go with disks 1 and 2. S3:0 stays although disk 3 is gone, because it belongs to
    // category 3, and S2:2 stays because it belongs to contact 2. Bea herself (P2) stays too,
    // though her loans went with the disks.
    EXPECT_EQ(catalog(),
              QStringLiteral("C0,C1,C3,C4,C5,C6,B0,B1,B2,B3,B4,P0,P1,P2,D4:-1:0:-:-,F4,E4,H2,S4:-,S3:0,S2:2"));
    EXPECT_FALSE(prompts.askedInTransaction);
    // The next sibling of Music is listed; the window follows only the committed deletion.
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("clearDiskSelection"), QStringLiteral("MenuNoBorrow"),
                                         QStringLiteral("CheckTab ALL ID1 0 1"), QStringLiteral("UpdateCounters")}));
    EXPECT_FALSE(window.changedInTransaction);
    // Siblings are sorted by name, so Others (ID1) follows Music.
    EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID1"));
    EXPECT_FALSE(window.tree.contains(QStringLiteral("ID7")));
    EXPECT_EQ(texts(window.tree), QStringLiteral("All categories (1)"));
}

TEST_F(TreeDelete, TheLastChildLeavesItsParentSelected)
{
    Trees::CategoryFill(window.tree, Categories);
    window.tree.select(QStringLiteral("ID8"));
    prompts.answerNext(Prompts::Answer::Yes);
    Trees::CatTreeDelete(false, false);
    EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID7"));
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("MenuNoBorrow"), QStringLiteral("CheckTab ALL ID7 0 1"),
                                         QStringLiteral("UpdateCounters")}));
    EXPECT_EQ(column(QStringLiteral("SELECT IDCD FROM CDs ORDER BY IDCD")), QStringLiteral("1 2 4"));
    // Music counted disks 1, 2 and 3 through its subtree; without disk 3 in Bebop it shows 2, so
    // the ancestors are recounted as well.
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID2")).data().toString(), QStringLiteral("Music (2)"));
}

TEST_F(TreeDelete, AContactGoesWithItsLoansAndTheirHistoryButNotWithItsDisks)
{
    Trees::CategoryFill(window.tree, Contacts);
    window.tree.select(QStringLiteral("ID2"));
    prompts.answerNext(Prompts::Answer::Yes);
    Trees::CatTreeDelete(false, false);
    EXPECT_EQ(prompts.shown().front().text, lngConfirmDeleteContact);
    // Disks 1 and 2 are back; disk 3 stays lent to Quilleran; no history row was added.
    EXPECT_EQ(catalog(), QStringLiteral("C0,C1,C2,C3,C4,C5,C6,C7,C8,B0,B1,B2,B3,B4,P0,P1,"
                                        "D1:-1:-:-:-,D2:-1:-:-:-,D3:1:-1:40000.0:soon,D4:-1:0:-:-,"
                                        "F1,F2,F3,F4,E1,E2,E3,E4,H2,S1:-,S2:-,S3:-,S4:-,S2:0,S7:0,S3:0"));
    EXPECT_EQ(texts(window.tree), QStringLiteral("All contacts (1)"));
}

TEST_F(TreeDelete, AGroupRowOfTheDiskListGoesWithoutChangingTheTreeSelection)
{
    struct Case {
        QString remembered;
        bool fromTab;
        bool paneEmptied;
    };
    // The contents pane is emptied when the call comes from the menu or when the remembered key is
    // the deleted row itself.
    const Case cases[] = {
        {QStringLiteral("ID4"), false, false}, // the context menu of the disk list
        {QStringLiteral("ID4"), true, true},   // the Disks menu
        {QStringLiteral("ID7E"), false, true}, // the pane belonged to the row
    };
    for (const Case& c : cases) {
        // Each pass deletes Jazz, so the next one needs it again. Bebop and disks 2 and 3 go in
        // the first pass and are not restored.
        if (column(QStringLiteral("SELECT ID FROM Categories WHERE ID = 7")).isEmpty())
            addNode(Categories, 7, QStringLiteral("Jazz"), 2);
        Trees::CategoryFill(window.tree, Categories);
        window.tree.select(QStringLiteral("ID2"));
        window.selected = QStringLiteral("ID7E");
        window.remembered = c.remembered;
        window.rows = 2;
        window.calls.clear();
        prompts.answerNext(Prompts::Answer::Yes);
        Trees::CatTreeDelete(true, c.fromTab);
        // No CheckTab is expected: the tree stays on Music, so the list loses one row instead of
        // being filled anew.
        QStringList expected{QStringLiteral("clearDiskSelection"), QStringLiteral("MenuNoBorrow"),
                             QStringLiteral("removeDiskRow ID7E")};
        if (c.paneEmptied)
            expected << QStringLiteral("clearDiskContents");
        expected << QStringLiteral("UpdateCounters");
        EXPECT_EQ(window.calls, expected);
        EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID2"));
        EXPECT_FALSE(window.tree.contains(QStringLiteral("ID7")));
        EXPECT_EQ(column(QStringLiteral("SELECT ID FROM Categories WHERE ID IN (7, 8)")), QString());
    }
    // A disk row is no node to delete.
    window.selected = QStringLiteral("ID4");
    window.calls.clear();
    prompts.clear();
    // The key ID4 lacks the closing E of a group row, so the call ends before any question, even
    // though a category 4 exists.
    Trees::CatTreeDelete(true, false);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(TreeDelete, AFailureLeavesTheCatalogAndTheWindowAsTheyWere)
{
    // A failure of the engine that has no message of its own (a text it cannot read).
    exec(QStringLiteral("CREATE TRIGGER fail BEFORE DELETE ON Categories BEGIN SELECT json('no JSON'); END"));
    const QString before = catalog();
    Trees::CategoryFill(window.tree, Categories);
    window.tree.select(QStringLiteral("ID2"));
    prompts.answerNext(Prompts::Answer::Yes);
    const qint32 error = errorNumber([] { Trees::CatTreeDelete(false, false); });
    EXPECT_TRUE(DbError::isSqlite(error)) << error;
    EXPECT_FALSE(CatalogDatabase.inTransaction());
    EXPECT_EQ(catalog(), before);
    // The question was answered with Yes, yet no window call may be recorded, since those follow
    // the commit.
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID2"));
    EXPECT_TRUE(window.tree.contains(QStringLiteral("ID8")));
}

} // namespace
