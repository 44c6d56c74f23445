// The rows of the three trees: creating a node with its Pedigree and Catpath, computing and
// storing Catpaths for a subtree or the whole catalog, and the lookups by ID.

#include "TreeTestSupport.h"

#include "base/RunTimeErrors.h"
#include "catalog/Catpaths.h"
#include "core/Common.h"
#include "platform/DbError.h"
#include "trees/NodePaths.h"

using TestCatalog::errorNumber;

namespace {

// This fixture adds nothing to TreeCatalog beyond a suite name of its own. Every test here starts
// from the catalog TreeCatalog provides, and the expected strings depend on its rows: the first
// new IDs are 7 for a category, 5 for a location and 2 for a contact. Changing the starting rows
// shifts those numbers.
class TreeRecords : public TreeCatalog { };

TEST_F(TreeRecords, ANewNodeTakesTheNextIdAndItsParentsPedigreeAndPath)
{
    struct Case {
        qint16 mode;
        int parent;
        QString name;
        QString row; // ID:IDPARENT:Pedigree:Catpath
    };
    // The cases share one catalog and run in order: the third uses parent 5, which is the row made
    // by the second. Its Pedigree is that parent's ID0EID2EID5E with ID6E appended. The slash in
    // "Box/1" is stored as it is, so a Catpath cannot be split back into names with certainty.
    const Case cases[] = {
        {Categories, 0, QStringLiteral("Films"), QStringLiteral("7:0:ID0EID7E:Films")},
        {Locations, 2, QStringLiteral("Shelf 3"), QStringLiteral("5:2:ID0EID2EID5E:Cabinet A-D/Shelf 3")},
        {Locations, 5, QStringLiteral("Box/1"), QStringLiteral("6:5:ID0EID2EID5EID6E:Cabinet A-D/Shelf 3/Box/1")},
        {Contacts, 0, QStringLiteral("Ann"), QStringLiteral("2:0:ID0EID2E:Ann")},
    };
    for (const Case& c : cases) {
        const qint32 id = Trees::CreateCategory(c.mode, c.parent, c.name);
        // In SQL a single NULL operand makes the whole concatenation NULL, so a match also proves
        // that none of the four columns was left unset.
        EXPECT_EQ(column(QStringLiteral("SELECT ID || ':' || IDPARENT || ':' || Pedigree || ':' || Catpath FROM %1 "
                                        "WHERE ID = ?")
                             .arg(ClassificationTree::table(c.mode)),
                         {id}),
                  c.row);
        // Without the properties dialog's card nothing else is set.
        EXPECT_EQ(field(c.mode, id, "Comment"), QStringLiteral("-"));
    }
}

TEST_F(TreeRecords, TheCardOfTheNodeDialogIsStoredWithEmptyTextsAsNull)
{
    // PhoneHome, PhoneWork and Email are left untouched, and these are the texts that must arrive
    // as NULL.
    Trees::NodeCard card;
    card.Comment = QStringLiteral("Lends often");
    card.Address = QStringLiteral("1 High St");
    card.PhoneMobile = QStringLiteral("0123");
    const qint32 contact = Trees::CreateCategory(Contacts, 0, QString(), &card);
    // IFNULL wraps just the columns expected to be NULL. Name is not wrapped: the empty name
    // passed above is stored as empty text, which is why the result starts with "|".
    EXPECT_EQ(column(QStringLiteral("SELECT Name || '|' || Comment || '|' || Address || '|' || "
                                    "IFNULL(PhoneHome, '-') || '|' || IFNULL(PhoneWork, '-') || '|' || PhoneMobile "
                                    "|| '|' || IFNULL(Email, '-') FROM Borrows WHERE ID = ?"),
                     {contact}),
              QStringLiteral("|Lends often|1 High St|-|-|0123|-"));
    // A category has a comment but no card.
    const Trees::NodeCard empty;
    // Passing a card whose Comment is empty must give the same NULL as passing no card at all.
    const qint32 category = Trees::CreateCategory(Categories, 2, QStringLiteral("Jazz"), &empty);
    EXPECT_EQ(field(Categories, category, "Comment"), QStringLiteral("-"));
    EXPECT_EQ(field(Categories, category, "Catpath"), QStringLiteral("Music/Jazz"));
}

TEST_F(TreeRecords, AParentWithoutARowAddsNothing)
{
    // The rows are captured first, so that the comparison after the error shows that no partial
    // row stayed behind.
    const QString before = treeRows(Categories);
    EXPECT_EQ(errorNumber([] { Trees::CreateCategory(Categories, 99, QStringLiteral("Lost")); }),
              DbError::NoCurrentRecord);
    EXPECT_EQ(treeRows(Categories), before);
}

TEST_F(TreeRecords, ThePedigreeOfTheInsertionPointComesFromTheTree)
{
    CatTreeModel locations(CatTreeModel::Kind::Plain);
    Trees::CategoryFill(locations, Locations);
    // GetPedigree starts from the selected node. Shelf 3 lies in location 2 under the root, so the
    // levels 0, 2 and 3 each add one "ID…E" part.
    locations.select(QStringLiteral("ID3"));
    EXPECT_EQ(Trees::GetPedigree(locations, Locations), QStringLiteral("ID0EID2EID3E"));

    // Contacts do not nest: the insertion point is the root whatever contact is selected.
    addNode(Contacts, 2, QStringLiteral("Bea"), 0);
    CatTreeModel contacts(CatTreeModel::Kind::Plain);
    Trees::CategoryFill(contacts, Contacts);
    contacts.select(QStringLiteral("ID2"));
    EXPECT_EQ(Trees::GetPedigree(contacts, Contacts), QStringLiteral("ID0E"));

    // A model that was never filled has no node to start from, which raises an error instead of
    // falling back to the root.
    CatTreeModel empty(CatTreeModel::Kind::Plain);
    EXPECT_EQ(errorNumber([&] { Trees::GetPedigree(empty, Categories); }), RunTimeError::InvalidCall);
}

TEST_F(TreeRecords, APathOfNamesFromAPedigree)
{
    struct Case {
        qint16 mode;
        QString pedigree;
        QString path;
        qint32 error;
    };
    // The root adds no name, so its path is empty in each mode. With level 9 missing, "Cabinet
    // A-D", an empty name and "Shelf 1" are still joined by two slashes. An empty pedigree or one
    // without its closing E is an invalid call, while a level that is not a number is a type
    // mismatch.
    const Case cases[] = {
        {Categories, QStringLiteral("ID0E"), QString(), 0},
        {Locations, QStringLiteral("ID0E"), QString(), 0},
        {Contacts, QStringLiteral("ID0E"), QString(), 0},
        {Locations, QStringLiteral("ID0EID2EID3E"), QStringLiteral("Cabinet A-D/Shelf 1"), 0},
        // A level whose row is gone leaves its name empty.
        {Locations, QStringLiteral("ID0EID2EID9EID3E"), QStringLiteral("Cabinet A-D//Shelf 1"), 0},
        {Categories, QString(), QString(), RunTimeError::InvalidCall},
        {Categories, QStringLiteral("ID0"), QString(), RunTimeError::InvalidCall},
        {Categories, QStringLiteral("ID0EIDxE"), QString(), RunTimeError::TypeMismatch},
    };
    for (const Case& c : cases) {
        // A fresh string for each case: when the call raises an error the assignment never
        // happens, and the path must still be empty.
        QString path;
        EXPECT_EQ(errorNumber([&] { path = NodePaths::UpdateCatPath(c.pedigree, c.mode); }), c.error)
            << c.pedigree.toStdString();
        EXPECT_EQ(path, c.path) << c.pedigree.toStdString();
    }
}

TEST_F(TreeRecords, TheCatpathsOfOneSubtreeAreStoredAgain)
{
    // Node 5 "Software" gets children 7 and 8 (under 7); 15, 25 and 51 lie elsewhere.
    addNode(Categories, 7, QStringLiteral("Tools"), 5);
    addNode(Categories, 8, QStringLiteral("Editors"), 7);
    // The IDs are picked to catch loose matching. A search for "5E" would also hit ID15E and
    // ID25E, and one for "ID5" would hit ID51E; the complete part "ID5E" hits none of them.
    addNode(Categories, 15, QStringLiteral("Fifteen"), 0);
    addNode(Categories, 25, QStringLiteral("Twenty-five"), 15);
    addNode(Categories, 51, QStringLiteral("Fifty-one"), 2);
    // Plain SQL changes the name alone, so the stored paths of 5, 7 and 8 are out of date until
    // UpdateCatPaths runs.
    exec(QStringLiteral("UPDATE Categories SET Name = 'Programs' WHERE ID = 5"));
    // The marker text shows whether a row outside the subtree was written, since any update would
    // replace it.
    exec(QStringLiteral("UPDATE Categories SET Catpath = 'stale' WHERE ID IN (15, 25, 51)"));
    // A row of the subtree whose Pedigree is damaged keeps its path.
    exec(QStringLiteral("INSERT INTO Categories (ID, Name, IDPARENT, Pedigree, Catpath) "
                        "VALUES (9, 'Bad', 5, 'ID0EID5EIDzzE', 'as it was')"));

    // This call runs inside a transaction and the one for the locations below runs without, so
    // both ways of calling are covered.
    CatalogWorkspace.BeginTrans();
    NodePaths::UpdateCatPaths(QStringLiteral("ID5E"), Categories);
    CatalogWorkspace.CommitTrans();

    // Node 8 shows that the new name reaches grandchildren: Programs, Tools, Editors. The damaged
    // row 9 neither changes nor keeps the other rows from being updated.
    EXPECT_EQ(column(QStringLiteral("SELECT ID || '=' || Catpath FROM Categories WHERE ID >= 5 ORDER BY ID")),
              QStringLiteral("5=Programs 6=Games 7=Programs/Tools 8=Programs/Tools/Editors 9=as it was 15=stale "
                             "25=stale 51=stale"));

    // Renaming location 2 carries over to its shelves.
    exec(QStringLiteral("UPDATE Boxes SET Name = 'Cabinet A-F' WHERE ID = 2"));
    NodePaths::UpdateCatPaths(QStringLiteral("ID2E"), Locations);
    EXPECT_EQ(column(QStringLiteral("SELECT Catpath FROM Boxes WHERE ID IN (2, 3, 4) ORDER BY ID")),
              QStringLiteral("Cabinet A-F Cabinet A-F/Shelf 1 Cabinet A-F/Shelf 2"));
}

TEST_F(TreeRecords, EveryCatpathOfTheCatalogIsStoredAgain)
{
    addNode(Categories, 7, QStringLiteral("Jazz"), 2);
    addNode(Contacts, 2, QStringLiteral("Bea"), 0);
    // The right paths are saved before the next loop overwrites them, and the recomputed ones must
    // match them.
    const QString expected = treeRows(Categories) + u'#' + treeRows(Locations) + u'#' + treeRows(Contacts);
    for (const qint16 mode : {Categories, Locations, Contacts})
        exec(QStringLiteral("UPDATE %1 SET Catpath = 'x'").arg(ClassificationTree::table(mode)));

    Catpaths::UpdateCatPathAll();

    // The roots, which a new catalog leaves without a path, now have the empty one.
    QString roots = expected;
    // treeRows shows a NULL Catpath as "-". Only the root rows may differ from the saved text, by
    // having an empty path in its place.
    roots.replace(QStringLiteral("0:-1:ID0E:-"), QStringLiteral("0:-1:ID0E:"));
    EXPECT_EQ(treeRows(Categories) + u'#' + treeRows(Locations) + u'#' + treeRows(Contacts), roots);
}

TEST_F(TreeRecords, NamesAndPathsById)
{
    EXPECT_EQ(NodePaths::GetCatNameByID(3, Locations), QStringLiteral("Shelf 1"));
    // An ID without a row gives an empty text, not an error.
    EXPECT_EQ(NodePaths::GetCatNameByID(99, Locations), QString());
    EXPECT_EQ(Trees::GetCBName(3, Locations), QStringLiteral("Cabinet A-D/Shelf 1"));
    EXPECT_EQ(Trees::GetCBName(99, Locations), QString());
    // The roots of a new catalog have no Catpath.
    EXPECT_EQ(field(Categories, 0, "Catpath"), QStringLiteral("-"));
    // The NULL path of the root is read as an empty text too, so a caller cannot tell it from a
    // missing row.
    EXPECT_EQ(Trees::GetCBName(0, Categories), QString());

    EXPECT_TRUE(Common::IsBoxExists(QStringLiteral("ID1")));
    exec(QStringLiteral("DELETE FROM Boxes WHERE ID = 4"));
    EXPECT_FALSE(Common::IsBoxExists(QStringLiteral("ID4")));
    // The part after "ID" must be a number; anything else raises an error rather than answering
    // false.
    EXPECT_EQ(errorNumber([] { Common::IsBoxExists(QStringLiteral("IDx")); }), RunTimeError::TypeMismatch);
}

} // namespace
