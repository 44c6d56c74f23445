// Moving a subtree under another node in one transaction, the moves that are refused, and
// the tests that tell how the main window's disk list follows a move or a re-filed disk.

#include "TreeTestSupport.h"

#include "base/RunTimeErrors.h"
#include "platform/DbError.h"
#include "trees/NodePaths.h"

using TestCatalog::errorNumber;

namespace {

class TreeMove : public TreeCatalog { };

TEST_F(TreeMove, ASubtreeMovesWithItsPedigreesAndPaths)
{
    addNode(Locations, 7, QStringLiteral("Box A"), 3);
    addNode(Locations, 8, QStringLiteral("Tray"), 7);
    addDisk(1, 1, 8);

    NodePaths::MoveCategory(QStringLiteral("ID2"), QStringLiteral("ID1"), QStringLiteral("ID3E"), Locations);

    EXPECT_EQ(treeRows(Locations),
              QStringLiteral("0:-1:ID0E:- 1:0:ID0EID1E:Others 2:0:ID0EID2E:Cabinet A-D "
                             "3:1:ID0EID1EID3E:Others/Shelf 1 4:2:ID0EID2EID4E:Cabinet A-D/Shelf 2 "
                             "7:3:ID0EID1EID3EID7E:Others/Shelf 1/Box A "
                             "8:7:ID0EID1EID3EID7EID8E:Others/Shelf 1/Box A/Tray"));
    // Disks stay filed under their nodes.
    EXPECT_EQ(column(QStringLiteral("SELECT IDX FROM CDs")), QStringLiteral("8"));

    // From directly under the root, and back under it.
    NodePaths::MoveCategory(QStringLiteral("ID0"), QStringLiteral("ID4"), QStringLiteral("ID1E"), Locations);
    EXPECT_EQ(field(Locations, 8, "Pedigree") + u'|' + field(Locations, 8, "Catpath"),
              QStringLiteral("ID0EID2EID4EID1EID3EID7EID8E|Cabinet A-D/Shelf 2/Others/Shelf 1/Box A/Tray"));
    NodePaths::MoveCategory(QStringLiteral("ID4"), QStringLiteral("ID0"), QStringLiteral("ID1E"), Locations);
    EXPECT_EQ(field(Locations, 3, "Pedigree") + u'|' + field(Locations, 3, "Catpath"),
              QStringLiteral("ID0EID1EID3E|Others/Shelf 1"));
    EXPECT_FALSE(CatalogDatabase.inTransaction());
}

TEST_F(TreeMove, MovingNodeFiveLeavesNodesFifteenAndFiftyOneAlone)
{
    addNode(Categories, 15, QStringLiteral("Fifteen"), 5);
    addNode(Categories, 51, QStringLiteral("Fifty-one"), 0);
    addNode(Categories, 52, QStringLiteral("Below 51"), 51);
    // Node 15 is moved away first, so that it lies outside node 5's subtree.
    NodePaths::MoveCategory(QStringLiteral("ID5"), QStringLiteral("ID2"), QStringLiteral("ID15E"), Categories);
    const QString others = column(QStringLiteral("SELECT ID || ':' || Pedigree || ':' || Catpath FROM Categories "
                                                 "WHERE ID IN (15, 51, 52) ORDER BY ID"));
    EXPECT_EQ(others, QStringLiteral("15:ID0EID2EID15E:Music/Fifteen 51:ID0EID51E:Fifty-one "
                                     "52:ID0EID51EID52E:Fifty-one/Below 51"));

    NodePaths::MoveCategory(QStringLiteral("ID0"), QStringLiteral("ID3"), QStringLiteral("ID5E"), Categories);
    EXPECT_EQ(field(Categories, 5, "Catpath"), QStringLiteral("Movies/Software"));
    EXPECT_EQ(column(QStringLiteral("SELECT ID || ':' || Pedigree || ':' || Catpath FROM Categories "
                                    "WHERE ID IN (15, 51, 52) ORDER BY ID")),
              others);
}

TEST_F(TreeMove, AMoveThatWouldCorruptTheTreeIsRefusedWithNothingChanged)
{
    addNode(Locations, 7, QStringLiteral("Box A"), 3);
    struct Case {
        const char* from;
        const char* to;
        const char* moved;
        qint32 error;
    };
    const Case cases[] = {
        {"ID2", "ID7", "ID3E", RunTimeError::InvalidCall},  // under its own descendant
        {"ID2", "ID3", "ID3E", RunTimeError::InvalidCall},  // under itself
        {"ID1", "ID4", "ID3E", RunTimeError::InvalidCall},  // from a parent it does not have
        {"ID0", "ID1", "ID0E", RunTimeError::InvalidCall},  // the root
        {"ID2", "ID99", "ID3E", DbError::NoCurrentRecord},  // under a node that is gone
        {"ID2", "ID1", "ID98E", DbError::NoCurrentRecord},  // a node that is gone
        {"ID2", "ID1", "IDxE", RunTimeError::TypeMismatch}, // no node key
    };
    const QString before = treeRows(Locations);
    for (const Case& c : cases) {
        EXPECT_EQ(errorNumber([&] {
                      NodePaths::MoveCategory(QString::fromLatin1(c.from), QString::fromLatin1(c.to),
                                              QString::fromLatin1(c.moved), Locations);
                  }),
                  c.error)
            << c.moved << " to " << c.to;
        EXPECT_FALSE(CatalogDatabase.inTransaction());
    }
    EXPECT_EQ(treeRows(Locations), before);
}

TEST_F(TreeMove, AFailureOnAnyRowUndoesTheWholeMove)
{
    addNode(Locations, 7, QStringLiteral("Box A"), 3);
    addNode(Locations, 8, QStringLiteral("Tray"), 7);
    // The catalog refuses the change of the second row: told in its words, and no row moves.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF Catpath ON Boxes WHEN NEW.ID = 8 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString before = treeRows(Locations);
    ScriptedPrompts prompts;
    const qint32 error = errorNumber([] {
        NodePaths::MoveCategory(QStringLiteral("ID2"), QStringLiteral("ID1"), QStringLiteral("ID3E"), Locations);
    });
    EXPECT_EQ(error, DbError::RefusalTold);
    EXPECT_EQ(prompts.texts(), QStringList{CatalogMaintenance::RefusedChangeMessage(QStringLiteral("refused"))});
    EXPECT_FALSE(CatalogDatabase.inTransaction());
    EXPECT_EQ(treeRows(Locations), before);
}

TEST_F(TreeMove, WhetherOneNodeLiesInTheSubtreeOfAnotherOnTheTree)
{
    addNode(Categories, 7, QStringLiteral("Jazz"), 2);
    addNode(Categories, 8, QStringLiteral("Bebop"), 7);
    Trees::CategoryFill(window.tree, Categories);
    struct Case {
        const char* self;
        const char* drop;
        bool result;
    };
    for (const Case c :
         {Case{"ID2", "ID2", true}, Case{"ID2", "ID8", true}, Case{"ID2", "ID0", false}, Case{"ID0", "ID2", false},
          Case{"ID0", "ID0", false}, Case{"ID8", "ID2", false}, Case{"ID7", "ID3", false}}) {
        EXPECT_EQ(Trees::SelfParent(window.tree, QString::fromLatin1(c.self), QString::fromLatin1(c.drop)), c.result)
            << c.self << " " << c.drop;
    }
    EXPECT_EQ(errorNumber([&] { Trees::SelfParent(window.tree, QStringLiteral("ID2"), QStringLiteral("ID9")); }),
              CatTreeModel::ElementNotFound);
}

TEST_F(TreeMove, WhatTheDiskListShowsForANodeOrADisk)
{
    // Music (2) > Jazz (7); Movies (3) beside them. Disk 1 in Jazz, disk 2 under a lost node.
    addNode(Categories, 7, QStringLiteral("Jazz"), 2);
    addDisk(1, 7, 1);
    addDisk(2, 99, 1);
    Trees::CategoryFill(window.tree, Categories);
    const QString jazz = QStringLiteral("ID7");
    const QString movies = QStringLiteral("ID3");
    struct Case {
        bool advanced;
        const char* selected;
        bool disk1To7, disk1To3, disk2To7, key7, key2, bothIn, oneOut;
    };
    const Case cases[] = {
        {false, "ID2", false, false, false, false, true, false, false},
        {false, "ID7", false, false, false, true, false, false, false},
        {true, "ID0", true, true, false, true, true, true, true},
        {true, "ID2", true, false, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        Lists::SubtreeMode = c.advanced;
        window.tree.select(QString::fromLatin1(c.selected));
        const std::string at = c.selected + std::string(c.advanced ? " advanced" : " normal");
        EXPECT_EQ(NodePaths::IsWithinCategory(7, 1), c.disk1To7) << at;
        EXPECT_EQ(NodePaths::IsWithinCategory(3, 1), c.disk1To3) << at;
        EXPECT_EQ(NodePaths::IsWithinCategory(7, 2), c.disk2To7) << at;
        EXPECT_EQ(NodePaths::IsWithinCategory2(jazz, Categories), c.key7) << at;
        EXPECT_EQ(NodePaths::IsWithinCategory2(QStringLiteral("ID2"), Categories), c.key2) << at;
        EXPECT_FALSE(NodePaths::IsWithinCategory2(QString(), Categories)) << at;
        EXPECT_EQ(NodePaths::IsWithinCategory3(jazz, QStringLiteral("ID2"), Categories), c.bothIn) << at;
        EXPECT_EQ(NodePaths::IsWithinCategory3(jazz, movies, Categories), c.oneOut) << at;
        EXPECT_FALSE(NodePaths::IsWithinCategory3(jazz, QString(), Categories)) << at;
    }
    // In normal mode even the listed node itself is no pair.
    Lists::SubtreeMode = false;
    window.tree.select(jazz);
    EXPECT_FALSE(NodePaths::IsWithinCategory3(jazz, jazz, Categories));
}

TEST_F(TreeMove, DisksOfAMovedSubtreeLeaveOrEnterTheDiskList)
{
    addNode(Categories, 7, QStringLiteral("Jazz"), 2);
    addDisk(1, 7, 3, 1, QStringLiteral("CDROM"));
    addDisk(2, 7, 1, -1, QStringLiteral("FIXED"));
    addDisk(3, 2, 1, -1, QStringLiteral("CDROM"), true);
    addDisk(4, 3, 1, -1, QStringLiteral("CDROM"));
    Trees::CategoryFill(window.tree, Categories);

    // Added to an empty list: the rows come in, and no disk is selected by the adding.
    NodePaths::DiskMigration(QStringLiteral("ID2"), false);
    EXPECT_EQ(
        window.calls,
        (QStringList{QStringLiteral("AddDriveRecord ID1 CDROM Music/Jazz|Cabinet A-D/Shelf 1|Quilleran"),
                     QStringLiteral("AddDriveRecord ID2 FIXED Music/Jazz|Others|"),
                     QStringLiteral("AddDriveRecord ID3 FOLDER Music|Others|"), QStringLiteral("clearDiskSelection")}));

    // Only the disks of the drive-type filter are concerned; the selected disk whose folder
    // is shown takes the contents pane with it.
    ViewState::CurrentDType = QStringLiteral("CDROM");
    window.calls.clear();
    window.selected = QStringLiteral("ID1");
    window.showsFolder = true;
    NodePaths::DiskMigration(QStringLiteral("ID2"), true);
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("clearDiskContents"), QStringLiteral("clearDiskSelection"),
                                         QStringLiteral("removeDiskRow ID1")}));

    // A subtree without disks changes nothing.
    window.calls.clear();
    NodePaths::DiskMigration(QStringLiteral("ID6"), false);
    EXPECT_TRUE(window.calls.isEmpty());
}

} // namespace
