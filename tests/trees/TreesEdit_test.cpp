// Adding nodes and renaming them in place: quick add, add with a name, the rename protocol
// of every tree window, and what a failed rename leaves.

#include "TreeTestSupport.h"

#include "base/InterfaceTexts.h"
#include "platform/DbError.h"

#include <QSignalSpy>

using TestCatalog::errorNumber;

namespace {

class TreeEdit : public TreeCatalog {
protected:
    // What a window does when the editor of its tree ends with a text: stores it and asks for
    // the sort by name. Remembers the text as the window would show it.
    void handleEdits(CatTreeModel& tree, qint16 mode)
    {
        QObject::connect(&tree, &CatTreeModel::labelEdited, &tree, [this, &tree, mode](const QString&, QString text) {
            Trees::CategoryUpdate(tree, mode, text);
            shownAfterEdit = text;
            Trees::CatTreeResort = true;
        });
    }
    // The editor ends with text on the node key.
    static void commit(CatTreeModel& tree, const QString& key, const QString& text)
    {
        EXPECT_TRUE(tree.setData(tree.indexOf(key), text));
    }

    QString shownAfterEdit;
};

TEST_F(TreeEdit, AQuickAddIsStoredAtOnceAndNamedInPlace)
{
    Trees::CategoryFill(window.tree, Categories);
    handleEdits(window.tree, Categories);
    QSignalSpy editor(&window.tree, &CatTreeModel::editRequested);

    Trees::CatTreeAdd(window.tree, Categories);
    EXPECT_EQ(
        column(QStringLiteral("SELECT IDPARENT || ':' || Pedigree || ':' || Name || ':' || Catpath FROM Categories "
                              "WHERE ID = 7")),
        QStringLiteral("0:ID0EID7E:New category:New category"));
    EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID7"));
    EXPECT_EQ(window.tree.editMarker(), QStringLiteral("ID7"));
    ASSERT_EQ(editor.count(), 1);
    EXPECT_EQ(CatTreeModel::keyOf(editor.at(0).at(0).value<QModelIndex>()), QStringLiteral("ID7"));
    // The disk list follows the new node before its name is edited.
    EXPECT_EQ(window.calls, QStringList{QStringLiteral("CheckTab ALL ID7 0 1")});
    EXPECT_EQ(texts(window.tree, QStringLiteral("ID0")),
              QStringLiteral("Games (0), Movies (0), Music (0), Others (0), Photos (0), Software (0), New category"));

    commit(window.tree, QStringLiteral("ID7"), QStringLiteral("Jazz"));
    EXPECT_EQ(field(Categories, 7, "Name") + u'|' + field(Categories, 7, "Catpath"), QStringLiteral("Jazz|Jazz"));
    EXPECT_EQ(shownAfterEdit, QStringLiteral("Jazz (0)"));
    EXPECT_TRUE(window.tree.editMarker().isEmpty());
    // Sorted at the next key release, mouse press or focus change.
    EXPECT_TRUE(texts(window.tree, QStringLiteral("ID0")).endsWith(QStringLiteral("Software (0), Jazz (0)")));
    Trees::AfterNoLabelEdit();
    EXPECT_EQ(texts(window.tree, QStringLiteral("ID0")),
              QStringLiteral("Games (0), Jazz (0), Movies (0), Music (0), Others (0), Photos (0), Software (0)"));
    EXPECT_FALSE(Trees::CatTreeResort);
}

TEST_F(TreeEdit, ACancelledQuickAddKeepsItsDefaultName)
{
    Trees::CategoryFill(window.tree, Locations);
    window.tree.select(QStringLiteral("ID2"));
    Trees::CatTreeAdd(window.tree, Locations);
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID5")).data().toString(), QStringLiteral("New location"));

    Trees::AfterNoLabelEdit();
    EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID5")).data().toString(), QStringLiteral("New location (0)"));
    EXPECT_EQ(field(Locations, 5, "Catpath"), QStringLiteral("Cabinet A-D/New location"));
    EXPECT_TRUE(window.tree.editMarker().isEmpty());
    // Nothing was committed, so nothing is sorted.
    EXPECT_EQ(texts(window.tree, QStringLiteral("ID2")), QStringLiteral("Shelf 1 (0), Shelf 2 (0), New location (0)"));
}

TEST_F(TreeEdit, ARenameStoresTheTypedNameAndThePathsBelowIt)
{
    addNode(Categories, 7, QStringLiteral("Rock (70s)"), 2);
    addNode(Categories, 8, QStringLiteral("Glam"), 7);
    addNode(Categories, 9, QStringLiteral("Early"), 8);
    for (int d = 1; d <= 12; ++d)
        addDisk(d, d % 2 ? 7 : 9, 1);
    Trees::CategoryFill(window.tree, Categories);
    handleEdits(window.tree, Categories);
    struct Case {
        QString typed;
        QString shown;
        QString paths; // of 7, 8 and 9
    };
    const Case cases[] = {
        {QStringLiteral("Rock"), QStringLiteral("Rock (12)"),
         QStringLiteral("Music/Rock Music/Rock/Glam Music/Rock/Glam/Early")},
        // The same text is stored again, with the paths below it.
        {QStringLiteral("Rock"), QStringLiteral("Rock (12)"),
         QStringLiteral("Music/Rock Music/Rock/Glam Music/Rock/Glam/Early")},
        // An empty name is a name like any other.
        {QString(), QStringLiteral(" (12)"), QStringLiteral("Music/ Music//Glam Music//Glam/Early")},
    };
    for (const Case& c : cases) {
        exec(QStringLiteral("UPDATE Categories SET Catpath = 'stale' WHERE ID IN (7, 8, 9)"));
        window.tree.select(QStringLiteral("ID7"));
        Trees::CatTreeRename(window.tree);
        // While edited the node shows its whole name, blanks and brackets included.
        EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID7")).data().toString(),
                  window.tree.nameOf(QStringLiteral("ID7")));
        commit(window.tree, QStringLiteral("ID7"), c.typed);
        EXPECT_EQ(field(Categories, 7, "Name"), c.typed.isNull() ? QString() : c.typed);
        EXPECT_EQ(column(QStringLiteral("SELECT Catpath FROM Categories WHERE ID IN (7, 8, 9) ORDER BY ID")), c.paths);
        EXPECT_EQ(shownAfterEdit, c.shown);
        EXPECT_EQ(window.tree.indexOf(QStringLiteral("ID7")).data().toString(), c.shown);
        EXPECT_TRUE(Trees::CatTreeResort);
        Trees::AfterNoLabelEdit();
        EXPECT_FALSE(Trees::CatTreeResort);
    }
}

TEST_F(TreeEdit, AFailedRenameLeavesTheCatalogAndTheTreeAsTheyWere)
{
    addNode(Categories, 7, QStringLiteral("Jazz"), 2);
    Trees::CategoryFill(window.tree, Categories);
    const QString before = treeRows(Categories);
    window.tree.select(QStringLiteral("ID2"));
    Trees::CatTreeRename(window.tree);

    // A name longer than its field: the catalog's constraint refuses it, and says so.
    QString tooLong(256, u'x');
    ScriptedPrompts prompts;
    const qint32 error = errorNumber([&] { Trees::CategoryUpdate(window.tree, Categories, tooLong); });
    EXPECT_EQ(error, DbError::RefusalTold);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts()[0].startsWith(lngCatalogRefusedChange + QStringLiteral("\r\nCHECK constraint failed")))
        << prompts.texts()[0].toStdString();
    EXPECT_FALSE(CatalogDatabase.inTransaction());
    EXPECT_EQ(treeRows(Categories), before);
    EXPECT_EQ(window.tree.nameOf(QStringLiteral("ID2")), QStringLiteral("Music"));
    EXPECT_EQ(tooLong, QString(256, u'x'));

    // A node that is gone from the catalog is no node to rename.
    exec(QStringLiteral("DELETE FROM Categories WHERE ID = 2"));
    QString name = QStringLiteral("Songs");
    EXPECT_EQ(errorNumber([&] { Trees::CategoryUpdate(window.tree, Categories, name); }), DbError::NoCurrentRecord);
    EXPECT_FALSE(CatalogDatabase.inTransaction());

    // Without a marked node nothing is stored.
    window.tree.setEditMarker(QString());
    Trees::CategoryUpdate(window.tree, Categories, name);
    EXPECT_EQ(name, QStringLiteral("Songs"));
}

TEST_F(TreeEdit, TheContactChooserAddsContactsUnderTheRootAndShowsNamesAlone)
{
    CatTreeModel chooser(CatTreeModel::Kind::Plain);
    QAbstractItemModelTester chooserTester(&chooser, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Trees::CategoryFill(chooser, Contacts);
    handleEdits(chooser, Contacts);
    chooser.select(QStringLiteral("ID1"));

    Trees::CatTreeAdd(chooser, Contacts);
    EXPECT_EQ(field(Contacts, 2, "Pedigree"), QStringLiteral("ID0EID2E"));
    EXPECT_EQ(chooser.parentKey(QStringLiteral("ID2")), QStringLiteral("ID0"));
    // Not the main window: its disk list is not asked to follow.
    EXPECT_TRUE(window.calls.isEmpty());

    commit(chooser, QStringLiteral("ID2"), QStringLiteral("Ann"));
    EXPECT_EQ(shownAfterEdit, QStringLiteral("Ann"));
    EXPECT_EQ(chooser.indexOf(QStringLiteral("ID2")).data().toString(), QStringLiteral("Ann"));
    EXPECT_EQ(chooser.editMarker(), QStringLiteral("ID2"));
    Trees::AfterNoLabelEdit2(chooser);
    EXPECT_TRUE(chooser.editMarker().isEmpty());
    EXPECT_EQ(texts(chooser, QStringLiteral("ID0")), QStringLiteral("Ann, Quilleran"));
}

TEST_F(TreeEdit, AddingWithANameStoresTheCardAndListsTheNewNode)
{
    Trees::CategoryFill(window.tree, Categories);
    window.tree.select(QStringLiteral("ID5"));
    Trees::NodeCard card;
    card.Comment = QStringLiteral("Small programs");
    const qint32 id = Trees::CatTreeAdd2(window.tree, QStringLiteral("Utilities"), Categories, &card);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(field(Categories, 7, "Catpath") + u'|' + field(Categories, 7, "Comment"),
              QStringLiteral("Software/Utilities|Small programs"));
    EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID7"));
    EXPECT_TRUE(window.tree.editMarker().isEmpty());
    EXPECT_EQ(window.calls, QStringList{QStringLiteral("CheckTab ALL ID7 0 1")});

    // Inside a transaction of its caller it refuses before storing or showing anything.
    window.calls.clear();
    CatalogWorkspace.BeginTrans();
    EXPECT_EQ(errorNumber([&] { Trees::CatTreeAdd2(window.tree, QStringLiteral("Twice"), Categories); }),
              DbError::NestedTransaction);
    CatalogWorkspace.Rollback();
    EXPECT_EQ(column(QStringLiteral("SELECT Max(ID) FROM Categories")), QStringLiteral("7"));
    EXPECT_FALSE(window.tree.contains(QStringLiteral("ID8")));
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(TreeEdit, AReadOnlyCatalogRefusesTheRowAndTheTreeStaysAsItWas)
{
    Trees::CategoryFill(window.tree, Categories);
    window.tree.select(QStringLiteral("ID2"));
    ReadOnlyMode = true;
    ApplyReadOnlyMode();
    const QString before = treeRows(Categories);

    EXPECT_NE(errorNumber([&] { Trees::CatTreeAdd(window.tree, Categories); }), 0);
    EXPECT_FALSE(CatalogDatabase.inTransaction());
    EXPECT_EQ(treeRows(Categories), before);
    EXPECT_TRUE(window.tree.childKeys(QStringLiteral("ID2")).isEmpty());
    EXPECT_TRUE(window.tree.editMarker().isEmpty());
    EXPECT_TRUE(window.calls.isEmpty());

    window.tree.setEditMarker(QStringLiteral("ID2"));
    QString name = QStringLiteral("Songs");
    EXPECT_NE(errorNumber([&] { Trees::CategoryUpdate(window.tree, Categories, name); }), 0);
    EXPECT_EQ(treeRows(Categories), before);
    EXPECT_EQ(window.tree.nameOf(QStringLiteral("ID2")), QStringLiteral("Music"));
}

} // namespace
