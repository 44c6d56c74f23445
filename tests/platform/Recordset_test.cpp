// Snapshots read rows by field name; dynasets edit and add rows of one table.

#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "support/TestCatalog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using TestCatalog::errorNumber;

namespace {

class Recordsets : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = TestCatalog::create(dir.filePath(QStringLiteral("cat.tnwc")));
        for (int id = 0; id < 4; ++id)
            db.execute(QStringLiteral("INSERT INTO Categories (ID, Name, IDPARENT, Pedigree) VALUES (?, ?, ?, ?)"),
                       {id, QStringLiteral("Node %1").arg(id), id == 0 ? -1 : 0,
                        id == 0 ? QStringLiteral("ID0E") : QStringLiteral("ID0EID%1E").arg(id)});
    }

    QTemporaryDir dir;
    Database db;
};

} // namespace

TEST_F(Recordsets, ASnapshotWalksItsRowsAndFindsFieldsByName)
{
    Snapshot rs(db, QStringLiteral("SELECT ID, Name, Catpath FROM Categories WHERE ID >= ? ORDER BY ID"), {2});
    QStringList names;
    while (!rs.eof()) {
        names << rs.field(u"name").toString();
        EXPECT_TRUE(rs.field(u"Catpath").isNull());
        EXPECT_EQ(rs.row().columnInt(rs.fieldIndex(u"ID")), names.size() + 1);
        rs.moveNext();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Node 2"), QStringLiteral("Node 3")}));
    EXPECT_EQ(errorNumber([&] { rs.moveNext(); }), DbError::NoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { rs.field(u"Name"); }), DbError::NoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { rs.fieldIndex(u"Nosuch"); }), DbError::ItemNotFound);

    Snapshot empty(db, QStringLiteral("SELECT * FROM CDs"));
    EXPECT_TRUE(empty.eof());
}

TEST_F(Recordsets, ADynasetAddsRowsWithTheDefaultsOfUnsetFields)
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Dynaset rs(db, QStringLiteral("CDs"), QStringLiteral("WHERE 0"));
    EXPECT_TRUE(rs.eof());
    rs.addNew();
    rs.setField(u"IDCD", 5);
    rs.setField(u"FolderName", QStringLiteral("Holiday"));
    rs.setField(u"IsAudio", true);
    EXPECT_EQ(rs.field(u"FolderName").toString(), QStringLiteral("Holiday"));
    rs.update();
    rs.addNew();
    rs.setField(u"IDCD", 6);
    rs.update();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    Snapshot check(db, QStringLiteral("SELECT DateScan, IDB, DiskNumber, IsAudio, FolderName FROM CDs WHERE IDCD = 5"));
    const QDateTime added = check.row().columnDate(0);
    EXPECT_TRUE(added >= before && added <= after) << added.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(check.field(u"IDB").toInt(), -1);
    EXPECT_EQ(check.field(u"DiskNumber").toInt(), 0);
    EXPECT_EQ(check.field(u"IsAudio").toInt(), -1);
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT count(*) FROM CDs")).toInt(), 2);
}

TEST_F(Recordsets, ADynasetRefusesANullKeyAndFieldsOutsideAnEdit)
{
    Dynaset rs(db, QStringLiteral("Elements"));
    rs.addNew();
    rs.setField(u"ElementName", QStringLiteral("a.txt"));
    EXPECT_EQ(errorNumber([&] { rs.update(); }), DbError::NullKey);
    rs.setField(u"ID", QVariant());
    EXPECT_EQ(errorNumber([&] { rs.update(); }), DbError::NullKey);
    rs.cancelUpdate();
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT count(*) FROM Elements")).toInt(), 0);
    EXPECT_EQ(errorNumber([&] { rs.setField(u"ElementName", QStringLiteral("b")); }), DbError::NotUpdating);
    EXPECT_EQ(errorNumber([&] { rs.update(); }), DbError::NotUpdating);
    rs.addNew();
    EXPECT_EQ(errorNumber([&] { rs.setField(u"Nosuch", 1); }), DbError::ItemNotFound);
    EXPECT_EQ(errorNumber([&] { Dynaset(db, QStringLiteral("Nosuch")); }), DbError::ItemNotFound);

    // A table without a key takes rows without one.
    Dynaset access(db, QStringLiteral("AccessMode"));
    access.addNew();
    access.setField(u"FullPW", QVariant());
    access.update();
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT DefaultIsFull FROM AccessMode")).toInt(), -1);
}

TEST_F(Recordsets, EditingRowsWhileWalkingThemVisitsEachRowOnce)
{
    // Renumbering every key moves each row in rowid order; the walk still sees four rows.
    Dynaset rs(db, QStringLiteral("Categories"), QStringLiteral("ORDER BY ID"));
    int visited = 0;
    while (!rs.eof()) {
        const qint64 id = rs.field(u"ID").toLongLong();
        rs.edit();
        rs.setField(u"ID", id + 10);
        rs.setField(u"Catpath", rs.field(u"Name"));
        EXPECT_EQ(rs.field(u"ID").toLongLong(), id + 10); // the value being edited
        rs.update();
        EXPECT_EQ(rs.field(u"ID").toLongLong(), id + 10); // the stored row
        rs.moveNext();
        ++visited;
    }
    EXPECT_EQ(visited, 4);
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT min(ID) FROM Categories")).toInt(), 10);
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT Catpath FROM Categories WHERE ID = 13")).toString(),
              QStringLiteral("Node 3"));

    // An edit that is not stored changes nothing; a row deleted meanwhile is reported.
    Dynaset again(db, QStringLiteral("Categories"), QStringLiteral("WHERE ID = ?"), {12});
    again.edit();
    again.setField(u"Name", QStringLiteral("Changed"));
    again.cancelUpdate();
    EXPECT_EQ(again.field(u"Name").toString(), QStringLiteral("Node 2"));
    db.execute(QStringLiteral("DELETE FROM Categories WHERE ID = 12"));
    Dynaset gone(db, QStringLiteral("Categories"), QStringLiteral("WHERE ID = ?"), {13});
    EXPECT_FALSE(gone.eof());
    db.execute(QStringLiteral("DELETE FROM Categories WHERE ID = 13"));
    EXPECT_EQ(errorNumber([&] { gone.field(u"Name"); }), DbError::RecordDeleted);
}
