// The tree model on its own: its structure under fills with damaged parent links, its
// changes, the two orders, and the edit marker that makes exactly one node editable. The Qt
// model tester checks every step.

#include "lists/CatTreeModel.h"

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"
#include "catalog/CatalogMaintenance.h"
#include "support/TestCatalog.h"
#include "trees/TreeTestSupport.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

using TestCatalog::errorNumber;

namespace {

using Row = CatTreeModel::Row;

// Exercises CatTreeModel on its own, with no view attached. Each test fills the model from a list
// of rows, changes it through its own methods, and reads the result back as a bracketed outline of
// keys or as the display texts of one node's children. A model tester watches the fixture's model
// throughout, so a wrong row notification ends the run even where no expectation looks at it.
// Refused calls are recognised by their error number, and after a refused move the outline is
// compared again to show that nothing was left half done.
class TreeModel : public ::testing::Test {
protected:
    // The saved error state is shared between tests, so it is cleared before each test body runs.
    TreeModel() { ErrorHandling::resetState(); }

    // The tree as text: each node's key followed by its children in brackets.
    QString shape(const QString& key = QString()) const
    {
        // Without a key this starts at the top level, then calls itself for each node that has
        // children: ID2 with the single child ID3 becomes ID2[ID3]. Siblings stay in model order,
        // so the same text checks both structure and sorting.
        QStringList parts;
        for (const QString& k : model.childKeys(key)) {
            const QStringList below = model.childKeys(k);
            parts << (below.isEmpty() ? k : k + u'[' + shape(k) + u']');
        }
        return parts.join(u' ');
    }
    QString texts(const QString& key = QString()) const
    {
        // Lists only the direct children, with the text a view would show, so any count behind the
        // name is part of the comparison.
        QStringList out;
        for (const QString& k : model.childKeys(key))
            out << model.indexOf(k).data().toString();
        return out.join(QStringLiteral(", "));
    }

    CatTreeModel model{CatTreeModel::Kind::Main};
    // Must stay below the model: it takes the model's address, so it has to be built after it and
    // destroyed before it.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(TreeModel, RowsWhoseParentIsMissingOrLoopedGoUnderTheRoot)
{
    const std::vector<Row> rows{
        {0, QStringLiteral("All"), -1}, {3, QStringLiteral("c"), 2}, {2, QStringLiteral("b"), 0},
        {8, QStringLiteral("h"), 99},   {9, QStringLiteral("i"), 8}, {5, QStringLiteral("e"), 6},
        {6, QStringLiteral("f"), 5},    {7, QStringLiteral("g"), 7}, {4, QStringLiteral("d"), -2},
    };
    // The result counts the rows that had to be put under the root: 8, 7, 4 and 5. Row 3 is not
    // among them although it comes before its parent 2, so the order of the rows does not matter
    // for finding a parent.
    EXPECT_EQ(model.fill(CatalogMaintenance::CategoryTree, rows), 4);
    // 8 keeps its child 9; 7 is its own parent; 4 has none; the loop 5-6 is cut once.
    EXPECT_EQ(shape(), QStringLiteral("ID0[ID2[ID3] ID8[ID9] ID7 ID4 ID5[ID6]]"));
    EXPECT_EQ(model.indexOf(QStringLiteral("ID0")).data(CatTreeModel::ImageRole), QStringLiteral("CATS"));
    EXPECT_EQ(model.indexOf(QStringLiteral("ID8")).data(CatTreeModel::SelectedImageRole), QStringLiteral("CATSEL"));
}

TEST_F(TreeModel, TheMainTreeShowsSubtreeCountsAndTheOthersOwnCounts)
{
    const std::vector<Row> rows{{0, QStringLiteral("All"), -1},
                                {2, QStringLiteral("Music"), 0},
                                {7, QStringLiteral("Jazz"), 2},
                                {8, QStringLiteral("Bebop (old)"), 7}};
    const QHash<qint32, qint64> own{{0, 1}, {2, 3}, {7, 4}, {8, 2}};
    model.fill(CatalogMaintenance::CategoryTree, rows);
    // The second argument is the total for the root. It shows 20 although the own counts add up to
    // only 1 + 3 + 4 + 2 = 10.
    model.setCounts(own, 20);
    EXPECT_EQ(texts(), QStringLiteral("All (20)"));
    // Jazz has 4 of its own and 2 from its child. Music above it adds both to its 3, which gives
    // the 9 checked below.
    EXPECT_EQ(texts(QStringLiteral("ID2")), QStringLiteral("Jazz (6)"));
    EXPECT_EQ(texts(QStringLiteral("ID7")), QStringLiteral("Bebop (old) (2)"));
    EXPECT_EQ(model.countOf(QStringLiteral("ID2")), 9);

    CatTreeModel plain(CatTreeModel::Kind::Plain);
    QAbstractItemModelTester plainTester(&plain, QAbstractItemModelTester::FailureReportingMode::Fatal);
    plain.fill(CatalogMaintenance::CategoryTree, rows);
    plain.setCounts(own, 20);
    // A plain tree shows names without counts. It still keeps them: 3 for Music alone, and the
    // given total of 20 for the root.
    EXPECT_EQ(plain.indexOf(QStringLiteral("ID2")).data().toString(), QStringLiteral("Music"));
    EXPECT_EQ(plain.countOf(QStringLiteral("ID2")), 3);
    EXPECT_EQ(plain.countOf(QStringLiteral("ID0")), 20);
}

TEST_F(TreeModel, SortingByNameAndByCountKeepsSelectionAndPersistentIndexes)
{
    model.fill(CatalogMaintenance::LocationTree, {{0, QStringLiteral("All"), -1},
                                                  {1, QStringLiteral("b"), 0},
                                                  {2, QStringLiteral("Disk 10"), 0},
                                                  {3, QStringLiteral("A"), 0},
                                                  {4, QStringLiteral("Disk 2"), 0},
                                                  {5, QStringLiteral("z"), 3},
                                                  {6, QStringLiteral("y"), 3}});
    model.setCounts({{1, 10}, {2, 9}, {3, 100}, {4, 9}}, 0);
    model.select(QStringLiteral("ID4"));
    // Starts at row 1, the second child of the root, and has to follow its node through both
    // sorts.
    const QPersistentModelIndex held(model.indexOf(QStringLiteral("ID2")));

    model.sortByName();
    // Names compare without regard to case and with digits read as numbers: A, b, Disk 2, Disk 10.
    // The level below is sorted too, so y (ID6) comes before z (ID5).
    EXPECT_EQ(shape(), QStringLiteral("ID0[ID3[ID6 ID5] ID1 ID4 ID2]"));
    EXPECT_EQ(model.selectedKey(), QStringLiteral("ID4"));
    EXPECT_EQ(CatTreeModel::keyOf(held), QStringLiteral("ID2"));
    EXPECT_EQ(held.row(), 3);

    // Largest first; the two nines keep the order they had (no name decides).
    model.sortByQuantity();
    // Filled, Disk 10 stood before Disk 2; the name sort turned them round, and that order must
    // survive the tie. Counts compare as numbers, since as text 9 would come before 100.
    EXPECT_EQ(texts(QStringLiteral("ID0")), QStringLiteral("A (100), b (10), Disk 2 (9), Disk 10 (9)"));
    EXPECT_EQ(model.selectedKey(), QStringLiteral("ID4"));
    EXPECT_EQ(held.row(), 3);
}

TEST_F(TreeModel, AddingRemovingAndMovingNodes)
{
    model.fill(CatalogMaintenance::CategoryTree, {{0, QStringLiteral("All"), -1},
                                                  {1, QStringLiteral("a"), 0},
                                                  {2, QStringLiteral("b"), 0},
                                                  {3, QStringLiteral("c"), 2}});
    const QModelIndex added = model.addNode(QStringLiteral("ID3"), 4, QStringLiteral("d"));
    EXPECT_EQ(CatTreeModel::keyOf(added), QStringLiteral("ID4"));
    EXPECT_EQ(added.data().toString(), QStringLiteral("d (0)"));
    EXPECT_EQ(added.data(CatTreeModel::ImageRole), QStringLiteral("CAT"));
    // A key can exist only once, so a second ID4 is refused even under another parent. An unknown
    // parent gives a different error.
    EXPECT_EQ(errorNumber([&] { model.addNode(QStringLiteral("ID1"), 4, QStringLiteral("again")); }),
              RunTimeError::InvalidCall);
    EXPECT_EQ(errorNumber([&] { model.addNode(QStringLiteral("ID9"), 9, QStringLiteral("lost")); }),
              CatTreeModel::ElementNotFound);

    // The whole branch moves along: ID3 and the new ID4 stay below ID2.
    model.moveNode(QStringLiteral("ID2"), QStringLiteral("ID1"));
    EXPECT_EQ(shape(), QStringLiteral("ID0[ID1[ID2[ID3[ID4]]]]"));
    EXPECT_EQ(model.parentKey(QStringLiteral("ID4")), QStringLiteral("ID3"));
    EXPECT_EQ(model.topLevelKey(QStringLiteral("ID4")), QStringLiteral("ID0"));
    // Into its own subtree, or under itself: refused, nothing moves.
    EXPECT_EQ(errorNumber([&] { model.moveNode(QStringLiteral("ID2"), QStringLiteral("ID4")); }),
              RunTimeError::InvalidCall);
    EXPECT_EQ(errorNumber([&] { model.moveNode(QStringLiteral("ID2"), QStringLiteral("ID2")); }),
              RunTimeError::InvalidCall);
    EXPECT_EQ(shape(), QStringLiteral("ID0[ID1[ID2[ID3[ID4]]]]"));

    // The marker is put two levels below the node that is removed next, to show that it is cleared
    // when any ancestor takes the marked node away.
    model.setEditMarker(QStringLiteral("ID4"));
    model.removeNode(QStringLiteral("ID2"));
    EXPECT_EQ(shape(), QStringLiteral("ID0[ID1]"));
    EXPECT_FALSE(model.contains(QStringLiteral("ID3")));
    EXPECT_TRUE(model.editMarker().isEmpty());
    EXPECT_EQ(errorNumber([&] { model.removeNode(QStringLiteral("ID2")); }), CatTreeModel::ElementNotFound);
}

TEST_F(TreeModel, OnlyTheMarkedNodeIsEditedAndItsEditIsAnnounced)
{
    model.fill(CatalogMaintenance::CategoryTree,
               {{0, QStringLiteral("All"), -1}, {1, QStringLiteral("Rock (70s)"), 0}, {2, QStringLiteral("Pop"), 0}});
    model.setCounts({{1, 12}}, 12);
    const QModelIndex rock = model.indexOf(QStringLiteral("ID1"));
    const QModelIndex pop = model.indexOf(QStringLiteral("ID2"));
    QSignalSpy edited(&model, &CatTreeModel::labelEdited);
    QSignalSpy asked(&model, &CatTreeModel::editRequested);

    EXPECT_FALSE(model.flags(rock).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model.setData(rock, QStringLiteral("Rock")));

    model.setEditMarker(QStringLiteral("ID1"));
    model.requestEdit(QStringLiteral("ID1"));
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).value<QModelIndex>(), rock);
    EXPECT_TRUE(model.flags(rock).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model.flags(pop).testFlag(Qt::ItemIsEditable));
    // While edited the node shows its name alone, and the editor gets the whole name.
    EXPECT_EQ(rock.data().toString(), QStringLiteral("Rock (70s)"));
    EXPECT_EQ(rock.data(Qt::EditRole).toString(), QStringLiteral("Rock (70s)"));
    EXPECT_EQ(pop.data().toString(), QStringLiteral("Pop (0)"));

    EXPECT_FALSE(model.setData(pop, QStringLiteral("Jazz")));
    EXPECT_TRUE(model.setData(rock, QStringLiteral("Rock")));
    // The spy was there before both refused edits, so a count of one also proves that those
    // announced nothing.
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0).toString(), QStringLiteral("ID1"));
    EXPECT_EQ(edited.at(0).at(1).toString(), QStringLiteral("Rock"));
    // The model itself changes nothing: the catalog decides.
    EXPECT_EQ(model.nameOf(QStringLiteral("ID1")), QStringLiteral("Rock (70s)"));

    model.setEditMarker(QString());
    // Without the marker the count returns behind the name. The name's own brackets are untouched,
    // so they are not mistaken for a count.
    EXPECT_EQ(rock.data().toString(), QStringLiteral("Rock (70s) (12)"));
}

} // namespace
