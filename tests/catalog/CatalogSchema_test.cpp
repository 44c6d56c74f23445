// A catalog built from the schema definition refuses what the format refuses and accepts
// what it allows.

#include "base/SettingsStore.h"
#include "catalog/CatalogSchema.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "support/TestCatalog.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using TestCatalog::errorNumber;

namespace {

// Each test gets a newly created catalog file in a temporary directory of its own, so rows,
// dropped tables and used keys never carry over from one test to the next.
class NewCatalog : public ::testing::Test {
protected:
    void SetUp() override { db = TestCatalog::create(dir.filePath(QStringLiteral("cat.tnwc"))); }

    // Stores value in table.field of a new row (with its key where the table has one).
    qint32 store(const QString& table, const QString& field, const QVariant& value)
    {
        // The key is null for a table without one, such as SearchWhere; keyName then stays empty
        // and the insert below names only the tested field.
        const FieldDef* key = CatalogSchema::table(table).key();
        const QString keyName = key ? key->name : QString();
        // Yields 0 when the row went in, otherwise the number of the error. The key is written
        // along with the tested field so that a refusal can come only from that field. A table
        // without a key, or a test of the key field itself, takes the one-column form.
        return errorNumber([&] {
            if (key && keyName != field)
                db.execute(QStringLiteral("INSERT INTO %1 (%2, \"%3\") VALUES (?, ?)").arg(table, keyName, field),
                           {++nextKey, value});
            else
                db.execute(QStringLiteral("INSERT INTO %1 (\"%2\") VALUES (?)").arg(table, field), {value});
        });
    }

    // Declared before db, so it is destroyed after it: the connection object is gone before the
    // directory and the catalog file in it are removed.
    QTemporaryDir dir;
    Database db;
    // Raised before use, so the first row gets 101. A refused row uses up its number too, which
    // keeps the many rows of one test from colliding on their key.
    qint64 nextKey = 100;
};

} // namespace

TEST_F(NewCatalog, HoldsEveryTableWithItsFieldsInOrderTheIndexesAndTheQueries)
{
    // Compared as a list, so the order and the exact spelling of the definitions count, not just
    // which tables there are.
    const QStringList expected{"CDs",   "Paths",   "Elements",      "SearchWhat",  "SearchWhere", "Categories",
                               "Boxes", "Borrows", "ElementUpdate", "LoanHistory", "AccessMode"};
    QStringList names;
    for (const TableDef& t : CatalogSchema::tables()) {
        names << t.name;
        Statement info = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
        info.bind(1, t.name);
        QStringList columns;
        while (info.step())
            columns << info.columnText(0);
        QStringList defined;
        for (const FieldDef& f : t.fields)
            defined << f.name;
        EXPECT_EQ(columns, defined) << t.name.toStdString();
        for (const IndexDef& i : t.indexes)
            EXPECT_TRUE(db.indexExists(i.name)) << i.name.toStdString();
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(CatalogSchema::table(u"CDs").fields.size(), 38u); // 37 of the format and DriveRoot
    EXPECT_EQ(CatalogSchema::table(u"CDs").fields.back().name, QStringLiteral("DriveRoot"));
    EXPECT_EQ(CatalogSchema::table(u"Elements").fields.size(), 28u);
    EXPECT_EQ(CatalogSchema::table(u"Borrows").fields.size(), 12u);
    EXPECT_TRUE(db.queryExists(u"NewDisk"));
    EXPECT_TRUE(db.queryExists(u"OldDisk"));
    // The lookup minds upper and lower case, unlike SQLite's own table names: "cds" is not found
    // although "CDs" exists.
    EXPECT_EQ(errorNumber([] { CatalogSchema::table(u"cds"); }), DbError::ItemNotFound);
    EXPECT_NO_THROW(CatalogSchema::verify(db));
}

TEST_F(NewCatalog, RefusesWhatTheFormatRefusesAndAcceptsNullAndAllowedEmptyTexts)
{
    // The value goes alone into a new row of the table; accepted tells whether that insert has to
    // succeed.
    struct Case {
        const char* table;
        const char* field;
        QVariant value;
        bool accepted;
    };
    // 12 + 4000 + 1 = 4013 characters, far beyond the 255 at which ElementName ends.
    const QString longPath = QStringLiteral("/media/user/") + QString(4000, u'd') + u'/';
    // QString("") is empty but not null, while QVariant() is null, so the two rules are tested
    // apart: RealName refuses the one and takes the other. The limits are tried on both sides, 255
    // and 256 for ElementName, 50 and 51 for Label. The 50 letters ä take 100 bytes in UTF-8 and
    // still fit, so a limit counts characters and not bytes.
    const Case cases[] = {
        // The empty string, where the format does not allow it
        {"Elements", "RealName", QString(""), false},
        {"Borrows", "Email", QString(""), false},
        {"SearchWhere", "Path", QString(""), false},
        {"CDs", "Comment", QString(""), false},
        {"Categories", "Pedigree", QString(""), false},
        {"AccessMode", "FullPW", QString(""), false},
        {"CDs", "DriveRoot", QString(""), false},
        // ... and where it does
        {"Elements", "ElementName", QString(""), true},
        {"CDs", "FolderName", QString(""), true},
        {"Categories", "Catpath", QString(""), true},
        {"CDs", "Drive_Folder", QString(""), true},
        // Null, everywhere but in a key
        {"Elements", "RealName", QVariant(), true},
        {"Borrows", "Email", QVariant(), true},
        {"CDs", "IsAudio", QVariant(), true},
        {"LoanHistory", "LoanEnd", QVariant(), true},
        // Texts longer than their field; paths have no limit
        {"Elements", "ElementName", QString(255, u'n'), true},
        {"Elements", "ElementName", QString(256, u'n'), false},
        {"CDs", "Label", QString(50, u'ä'), true},
        {"CDs", "Label", QString(51, u'l'), false},
        {"Borrows", "PhoneHome", QString(256, u'1'), false},
        {"CDs", "Drive_Folder", longPath, true},
        {"CDs", "DriveRoot", longPath, true},
        {"SearchWhere", "Path", longPath, true},
        {"Paths", "Path", longPath, true},
        // Flags are -1 and 0 only
        {"Elements", "IsFolder", -1, true},
        {"Elements", "IsFolder", 0, true},
        {"Elements", "IsFolder", 1, false},
        {"AccessMode", "DefaultIsFull", 2, false},
    };
    for (const Case& c : cases) {
        const qint32 n = store(QString::fromLatin1(c.table), QString::fromLatin1(c.field), c.value);
        EXPECT_EQ(n == 0, c.accepted) << c.table << '.' << c.field << " = '"
                                      << c.value.toString().left(20).toStdString() << "' gave " << n;
        if (n != 0) {
            // The extended code tells a failed CHECK from a key that is already taken or a NOT
            // NULL column, so a row refused for another reason does not pass as the expected
            // refusal.
            EXPECT_EQ(DbError::sqliteCode(n), SQLITE_CONSTRAINT_CHECK) << c.table << '.' << c.field;
            // The message has to name the place as Table.field, for example Elements.IsFolder, so
            // that the reader learns which value was refused.
            EXPECT_TRUE(Err().description.contains(QString::fromLatin1(c.table) + u'.' + QString::fromLatin1(c.field)))
                << Err().description.toStdString();
        }
    }
}

TEST_F(NewCatalog, KeysAreUniqueAndIdPathSelfUniqueExceptNull)
{
    // The first statement must succeed and prepares the row that the second one may collide with.
    struct Case {
        const char* first;
        const char* second;
        bool secondAccepted;
    };
    // The rows of earlier cases stay in the tables, so the cases for Elements use different keys:
    // 1, then 10 and 11, then 20 and 21. Row 11 can therefore fail only over the repeated
    // IDPATHSELF 5. Two nulls do not collide, since a unique index in SQLite treats nulls as
    // different from each other.
    const Case cases[] = {
        {"INSERT INTO CDs (IDCD) VALUES (1)", "INSERT INTO CDs (IDCD) VALUES (1)", false},
        {"INSERT INTO Paths (IDPATH) VALUES (1)", "INSERT INTO Paths (IDPATH) VALUES (1)", false},
        {"INSERT INTO Elements (ID) VALUES (1)", "INSERT INTO Elements (ID) VALUES (1)", false},
        {"INSERT INTO Boxes (ID) VALUES (0)", "INSERT INTO Boxes (ID) VALUES (0)", false},
        {"INSERT INTO LoanHistory (IDHistory) VALUES (1)", "INSERT INTO LoanHistory (IDHistory) VALUES (1)", false},
        {"INSERT INTO Elements (ID, IDPATHSELF) VALUES (10, 5)", "INSERT INTO Elements (ID, IDPATHSELF) VALUES (11, 5)",
         false},
        {"INSERT INTO Elements (ID, IDPATHSELF) VALUES (20, NULL)",
         "INSERT INTO Elements (ID, IDPATHSELF) VALUES (21, NULL)", true},
        // Tables without a key keep what they are given.
        {"INSERT INTO SearchWhere (IDCD) VALUES (1)", "INSERT INTO SearchWhere (IDCD) VALUES (1)", true},
    };
    for (const Case& c : cases) {
        // Runs outside errorNumber, so an error here is not taken for the refusal under test.
        db.execute(QString::fromLatin1(c.first));
        const qint32 n = errorNumber([&] { db.execute(QString::fromLatin1(c.second)); });
        EXPECT_EQ(n == 0, c.secondAccepted) << c.second;
        if (n != 0) {
            // The low byte of an extended code is its primary code. A repeated primary key (1555)
            // and a repeated unique value (2067) both give 19, SQLITE_CONSTRAINT, so the test does
            // not depend on which of the two guards the column.
            EXPECT_EQ(DbError::sqliteCode(n) & 0xFF, SQLITE_CONSTRAINT) << c.second;
        }
    }
}

TEST_F(NewCatalog, ADiskRowWithoutDateScanIdbAndDiskNumberReadsNowMinusOneAndZero)
{
    // The local time now, from SQLite's own clock: the default calls nothing of the program's.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    db.execute(QStringLiteral("INSERT INTO CDs (IDCD, FolderName) VALUES (1, 'Disk')"));
    // The second of slack on either side allows for a stored time without fractions: a row added
    // at 12:00:00.7 and stored as 12:00:00 still lies after 11:59:59.7.
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    Snapshot rs(db, QStringLiteral("SELECT DateScan, IDB, DiskNumber FROM CDs"));
    const QDateTime added = rs.row().columnDate(0);
    EXPECT_TRUE(added >= before && added <= after) << added.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(rs.field(u"IDB"), QVariant(qint64(-1)));
    EXPECT_EQ(rs.field(u"DiskNumber"), QVariant(qint64(0)));
}

TEST_F(NewCatalog, AnyToolCanWriteEveryTableAndReadEveryQuery)
{
    // Every default, check and stored query works on a connection that knows only SQLite's
    // own functions: a row of every table, once with its fields left to their defaults and
    // once with a value in each field, and every stored query read.
    db = Database();
    // The file that SetUp created; the fixture's connection to it was given up just above, and
    // plainExecute is handed only the path.
    const QString file = dir.filePath(QStringLiteral("cat.tnwc"));
    // One counter serves all tables, and a table with a key takes two numbers from it: CDs gets 2
    // for its full row and 3 for the row with only a key, and the next table goes on with 4.
    qint64 key = 1;
    for (const TableDef& t : CatalogSchema::tables()) {
        const FieldDef* k = t.key();
        QStringList names;
        QStringList values;
        // Has to run over references: the key is recognised by its address, and a copy of the
        // field would never match k.
        for (const FieldDef& f : t.fields) {
            names << u'"' + f.name + u'"';
            if (&f == k)
                values << QString::number(++key);
            else if (f.type == JetType::Text || f.type == JetType::Memo)
                values << QStringLiteral("'x'");
            else
                values << (f.type == JetType::Boolean ? QStringLiteral("-1") : QStringLiteral("1"));
        }
        // A table without a key has no field that must be given, so its row consists of defaults
        // alone.
        const QString keyOnly =
            k ? QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (%3)").arg(t.name, k->name, QString::number(++key))
              : QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(t.name);
        // An empty answer counts as success; anything else is shown together with the name of the
        // table.
        EXPECT_EQ(TestCatalog::plainExecute(file, keyOnly), QString()) << t.name.toStdString();
        // The values suit every check: 'x' is neither empty nor too long, and a flag gets -1
        // because 1 would be refused.
        EXPECT_EQ(TestCatalog::plainExecute(file, QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                                      .arg(t.name, names.join(u','), values.join(u','))),
                  QString())
            << t.name.toStdString();
    }
    // A stored query is read by its name, just like a table.
    for (const QueryDef& q : CatalogSchema::queries())
        EXPECT_EQ(TestCatalog::plainExecute(file, QStringLiteral("SELECT * FROM \"%1\"").arg(q.name)), QString());
}

TEST_F(NewCatalog, ThePedigreeSubtreeConditionSelectsTheNodeAndItsDescendantsOnly)
{
    // Each number stands between ID and E, and a node's text begins with that of its parent. The
    // last three contain 11, 12 and 21, which a looser pattern would confuse with 1.
    const char* pedigrees[] = {"ID0E", "ID0EID1E", "ID0EID1EID7E", "ID0EID11E", "ID0EID12E", "ID0EID21E"};
    qint64 id = 0;
    for (const char* p : pedigrees)
        db.execute(QStringLiteral("INSERT INTO Categories (ID, Pedigree) VALUES (?, ?)"),
                   {id++, QString::fromLatin1(p)});
    Statement s = db.prepare(QStringLiteral("SELECT Pedigree FROM Categories WHERE Pedigree Like ? ORDER BY ID"));
    // The asterisk is the wildcard here, not the percent sign of standard SQL. The closing E
    // matters: *ID1* would also find ID11E and ID12E, while ID1E occurs in neither of them, nor in
    // ID21E.
    s.bind(1, QStringLiteral("*ID1E*"));
    QStringList found;
    while (s.step())
        found << s.columnText(0);
    EXPECT_EQ(found, (QStringList{QStringLiteral("ID0EID1E"), QStringLiteral("ID0EID1EID7E")}));
}

TEST_F(NewCatalog, TheDiskKindComesFromTheLengthOfDriveFolder)
{
    db.execute(QStringLiteral("INSERT INTO CDs (IDCD, Drive_Folder, DriveType) VALUES (1, 'E:\\', 'CDROM')"));
    db.execute(QStringLiteral("INSERT INTO CDs (IDCD, Drive_Folder, DriveType) VALUES (2, '?:\\', 'UNKNOWN')"));
    db.execute(QStringLiteral("INSERT INTO CDs (IDCD, Drive_Folder, DriveType) VALUES (3, 'E:\\Photos', 'FIXED')"));
    // Len is not among SQLite's own functions, so this expression depends on what the program's
    // connection adds.
    Statement s = db.prepare(
        QStringLiteral("SELECT IIf(Len([Drive_Folder])>3,'FOLDER',[DriveType]) AS DType FROM CDs ORDER BY IDCD"));
    QStringList kinds;
    while (s.step())
        kinds << s.columnText(0);
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("CDROM"), QStringLiteral("UNKNOWN"), QStringLiteral("FOLDER")}));
}

TEST_F(NewCatalog, AFileWithoutTheCoreTablesIsNotACatalog)
{
    db.execute(QStringLiteral("DROP TABLE Elements"));
    const qint32 n = errorNumber([&] { CatalogSchema::verify(db); });
    EXPECT_EQ(n, DbError::NotACatalog);
    // The message names the table that is gone, not just the fact that the file is unusable.
    EXPECT_TRUE(Err().description.contains(QStringLiteral("Elements")));
}

TEST(DatabasePassword, IsAnInstallationSettingWithTheFormerBuiltInValue)
{
    // The default given here is empty, so the value expected after remove() comes from
    // DatabasePassword() itself and not from this object.
    const SettingsStore::Setting<QString> stored(SettingsStore::Section::Catalog, QStringLiteral("DatabasePassword"),
                                                 QString());
    // A value left in the settings by an earlier run would hide the built-in one.
    stored.remove();
    EXPECT_EQ(CatalogSchema::DatabasePassword(), QStringLiteral("twixl"));
    stored.write(QStringLiteral("abcde"));
    // The new value shows at once, so the function does not hold on to the one it returned before.
    EXPECT_EQ(CatalogSchema::DatabasePassword(), QStringLiteral("abcde"));
    // Settings outlive the test; without this, later tests would find the changed password. The
    // expectations above do not end the test when they fail, so this line is still reached.
    stored.remove();
}
