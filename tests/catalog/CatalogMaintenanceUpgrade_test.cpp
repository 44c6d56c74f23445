// The catalog upgrade on real catalog files of earlier formats: the probes, each step on a
// catalog made without it, steps whose marker is there, failures that roll a step back, and
// the two chains as a connection and an opening run them.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "catalog/CatalogConnection.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/CatalogSchema.h"
#include "catalog/OldCatalog.h"
#include "catalog/Program.h"
#include "core/Common.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/ViewState.h"
#include "support/FileAccess.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCatalog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using OldCatalog::Step;
using TestCatalog::errorNumber;

// GoogleTest finds a PrintTo by argument-dependent lookup, so this one has to stand in the global
// namespace, where QString lives, and not in the unnamed namespace below. Failed comparisons of a
// QString, or of a list of them, then show the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using TestCatalog::rows;

// Reads through the global CatalogDatabase, so a catalog must be open at the time of the call. The
// using-declaration above keeps the two-argument form visible beside this one. A row comes back as
// its fields joined by |, with Null written as {Null}, as in 1|-1|1|0|BACKUP.
QStringList rows(const QString& sql)
{
    return rows(CatalogDatabase, sql);
}

// The fixed order makes two results comparable with a plain equality, whatever order SQLite stored
// the entries in. The SQL text is part of each row, so a changed field definition shows up as well
// as an added or dropped object.
QStringList schemaRows(const Database& db)
{
    return rows(db, QStringLiteral("SELECT type, name, sql FROM sqlite_schema ORDER BY type, name"));
}

// The field names of a table in their order.
QStringList fieldsOf(const QString& table)
{
    // The table name goes into the SQL text as it is, so it must hold no apostrophe. A table that
    // does not exist gives an empty list and no error.
    return rows(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
}

// What a catalog's format is made of, whatever the order of the fields: each table with its
// column definitions sorted, each index and stored query with its SQL.
std::map<QString, QStringList> format(const Database& db)
{
    // The kind is part of each key, as in "table CDs", so objects of different kinds stay apart
    // and a failed comparison tells which kind differs.
    std::map<QString, QStringList> out;
    // Indexes that SQLite makes by itself for a key or a UNIQUE constraint have no SQL and are
    // passed over; their cause is already in the column definitions.
    for (Snapshot s(db, QStringLiteral("SELECT type, name, sql FROM sqlite_schema WHERE sql IS NOT NULL")); !s.eof();
         s.moveNext()) {
        const QString type = s.field(0).toString();
        const QString name = s.field(1).toString();
        if (type == u"table") {
            QStringList columns = Database::columnDefinitions(s.field(2).toString());
            // An upgraded table has its added fields at the end, while a new one may have them
            // elsewhere. Sorting the definitions makes the two equal as long as each single
            // definition is the same.
            columns.sort();
            out[QStringLiteral("table ") + name] = columns;
        } else {
            // Indexes and stored queries are compared by their exact SQL, so even a difference in
            // spacing or quoting counts.
            out[type + u' ' + name] = QStringList{s.field(2).toString()};
        }
    }
    return out;
}

// Records what the upgrade asks of the main window's disk list.
class UpgradeRecordingDisks : public MainFormDisks {
public:
    // The object registers itself for its own lifetime, so a test needs no more than a local
    // variable. The destructor takes it out again, so that the program keeps no pointer to an
    // object that is gone.
    UpgradeRecordingDisks() { MainFormDisks::install(this); }
    ~UpgradeRecordingDisks() override { MainFormDisks::uninstall(this); }
    QString selectedDiskKey() const override { return {}; }
    QString rememberedKey() const override { return {}; }
    void clearDiskSelection() override { }
    void MenuNoBorrow() override { }
    void removeDiskRow(const QString&) override { }
    void clearDiskContents() override { }
    void UpdateCounters() override { }
    void CheckTab(const QString& Key, const QString& CKey, bool ForceUpdate, bool IsSelected) override
    {
        // ArchivesSupported is read at the moment of the call and not when the test looks. The
        // text thereby proves an order: "archives 1" means the flag was set before the list was
        // asked to refresh.
        calls << QStringLiteral("CheckTab(%1,%2,%3,%4,archives %5)")
                     .arg(Key, CKey)
                     .arg(ForceUpdate)
                     .arg(IsSelected)
                     .arg(ArchivesSupported);
    }
    QStringList calls;
};

// The upgrade works on global state: the open catalog, the access flags, the flags of the asking
// chain and the error report. Each test gets a new temporary folder and prompt script from the
// members, and TearDown puts the globals back, so that the tests do not depend on their order.
class Upgrade : public ::testing::Test {
protected:
    // GoogleTest calls this also after a failed ASSERT has left a test early, so the clean-up does
    // not depend on a test reaching its end.
    void TearDown() override
    {
        // The catalog is closed first. The temporary folder is deleted when the fixture's members
        // are destroyed, which happens after this method, and by then no connection should hold a
        // file in it.
        Program::Closing();
        CatalogPath.clear();
        FileReadOnly = AccessReadOnly = ReadOnlyMode = ArchivesSupported = LoginAccepted = false;
        // A test that calls the asking steps directly ends with both flags set. If
        // UpgradeConfirmed stayed set, the next test would not see the question it expects.
        CatalogMaintenance::UpgradeConfirmed = CatalogMaintenance::UpgradeDone = false;
        // The empty list brings back the program's own asking steps after a test has put in
        // others.
        CatalogMaintenance::setAskingSteps({});
        ErrorHandling::resetState();
    }

    // Gives a full path inside the temporary folder; the file need not exist yet.
    QString path(const QString& name) const { return dir.filePath(name); }

    // The second argument names the steps whose work the file is to lack; what the other steps add
    // is there. The result is the path, ready for fill, open or CatalogPath.
    QString oldCatalog(const QString& name, const std::vector<Step>& missing) const
    {
        const QString file = path(name);
        OldCatalog::create(file, missing);
        return file;
    }

    // Adds rows to a closed catalog file.
    static void fill(const QString& file, const QStringList& statements)
    {
        // The connection is local and ends with the function, before open or LoginCnn makes its
        // own on the same file.
        Database db = Database::open(file, OpenMode::ReadWrite);
        for (const QString& sql : statements)
            db.execute(sql);
    }

    // The file becomes the program's catalog, as a connection leaves it before its chain.
    static void open(const QString& file)
    {
        // The globals are set by hand because LoginCnn would run the silent steps at once, and a
        // test of a single step would find its work already done. ArchivesSupported is not touched
        // here; a test that depends on it sets it itself.
        CatalogPath = file;
        CatalogDatabase = Database::open(file, OpenMode::ReadWrite);
        WorkspaceOpen = DatabaseOpen = true;
        FileReadOnly = false;
    }

    // From now on the catalog cannot grow: the next write that needs a page fails as a full
    // disk does.
    static void fillTheDisk()
    {
        // The limit is set to the size the file has now. With 40 pages, for example, the write
        // that needs page 41 fails, while one that fits into existing pages still succeeds. SQLite
        // keeps this limit for the connection and not in the file, so closing and opening the
        // catalog gives it room again.
        const qint64 pages = CatalogDatabase.lookup(QStringLiteral("PRAGMA page_count")).toLongLong();
        CatalogDatabase.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    }

    // The texts shown, the free-space figure of a full-disk message cut off (it changes while
    // files are written).
    QStringList shownTexts() const
    {
        // A message such as "There is not enough free space on the disk.", a carriage return and
        // "Free space: " with a figure becomes the same first part followed by {free space}. Texts
        // without such a figure come through unchanged, so a test can compare the whole list.
        QStringList texts = prompts.texts();
        for (QString& t : texts) {
            // The carriage return is part of what is searched for, so a line break elsewhere in a
            // message does not cut it.
            const qsizetype at = t.indexOf(u'\r' + lngFreeSpacePrefix);
            if (at >= 0)
                t = t.left(at) + QStringLiteral("\r{free space}");
        }
        return texts;
    }
    // The free-space message of a step with its place text, as shownTexts gives it.
    static QString spaceMessage(const QString& place) { return place + QStringLiteral("\r{free space}"); }

    // Deletes its files when it is destroyed, after TearDown has closed the catalog.
    QTemporaryDir dir;
    // Holds the answers given beforehand with answerNext and the prompts the program has shown. A
    // test with several phases calls clear between them, so that each phase checks its own
    // prompts.
    ScriptedPrompts prompts;
};

} // namespace

// --- probes ---

TEST_F(Upgrade, TheProbesFindNamesExactlyAndTellAMissingTableFromAnError)
{
    // No call of open follows: the probes below work on the catalog that CreateDB has made and
    // left open.
    ASSERT_EQ(CatalogMaintenance::CreateDB(path(QStringLiteral("cat.tnwc")), false), 1);
    // A plain function pointer is enough because the lambdas below capture nothing and convert to
    // one.
    struct Case {
        bool (*probe)(const QString&, const QString&);
        const char* a;
        const char* b;
        bool expected;
    };
    // These two give the one-argument probes the shape of CheckTableField. The second argument is
    // ignored, so their cases pass an empty one.
    const auto table = [](const QString& a, const QString&) { return CatalogMaintenance::CheckTable(a); };
    const auto query = [](const QString& a, const QString&) { return CatalogMaintenance::CheckQueryExist(a); };
    // The cases with lower-case names matter because SQLite itself finds tables and fields without
    // regard to case; the probes must still answer false for them. A field asked of a table that
    // does not exist is also a plain false and no error.
    const Case cases[] = {
        {table, "Categories", "", true},
        {table, "categories", "", false},
        {table, "NewDisk", "", false}, // a stored query is no table
        {CatalogMaintenance::CheckTableField, "CDs", "IsFolder", true},
        {CatalogMaintenance::CheckTableField, "CDs", "isfolder", false},
        {CatalogMaintenance::CheckTableField, "NoSuch", "X", false},
        {CatalogMaintenance::CheckTableField, "Paths", "IsArchive", true},
        {query, "NewDisk", "", true},
        {query, "newdisk", "", false},
        {query, "CDs", "", false}, // a table is no stored query
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.probe(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected) << c.a << " " << c.b;

    // Any other failure goes to the report with the probe's arguments.
    Program::Closing();
    // With the catalog closed the probe has to raise the error. An answer of false would look like
    // a missing marker, and a step relying on it would start to change the catalog.
    EXPECT_EQ(
        errorNumber([] { CatalogMaintenance::CheckTableField(QStringLiteral("CDs"), QStringLiteral("IsFolder")); }),
        DbError::ObjectClosed);
    EXPECT_TRUE(ErrorHandling::ErrReportText().contains(
        QStringLiteral("CatalogMaintenance.CheckTableField(strTableName='CDs', strFieldName='IsFolder')")))
        << ErrorHandling::ErrReportText().toStdString();
}

// --- a current catalog ---

TEST_F(Upgrade, ACurrentCatalogIsNeitherWrittenNorAskedAbout)
{
    // There is no file at this path yet, so the first connection has to make the catalog; the
    // second one is the one under test.
    CatalogPath = path(QStringLiteral("current.tnwc"));
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    // Closed before the bytes are read, so that the comparison rests on a file no connection is
    // still working on.
    Program::Closing();
    const QByteArray before = TestCatalog::bytes(CatalogPath);

    // Both chains run on the finished catalog: the silent one inside LoginCnn, the asking one in
    // AddTableCombo. Each finds its markers and must come back without a prompt.
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    EXPECT_TRUE(ArchivesSupported);
    EXPECT_TRUE(CatalogMaintenance::AddTableCombo());
    EXPECT_TRUE(prompts.shown().empty());
    Program::Closing();
    // Comparing bytes is stricter than comparing the format: a step that stored the very values
    // already there would still be noticed, because a write normally also changes the file's
    // header.
    EXPECT_EQ(TestCatalog::bytes(CatalogPath), before);
}

// Each step decides by one marker whether it has work. Every case starts from a complete catalog
// and takes away or changes something other than the marker. The step must then report that
// nothing is to be done and leave the gap as it is. A step that began to check more than its
// marker would fail here.
TEST_F(Upgrade, AStepWhoseMarkerIsThereChangesNothingElseThatIsMissing)
{
    // The inner lambda keeps a copy of the pointer, which is enough since the callers pass string
    // literals, and these live as long as the program.
    const auto sql = [](const char* statement) {
        return [statement](Database& db) { db.execute(QString::fromLatin1(statement)); };
    };
    struct Case {
        const char* name;
        std::function<void(Database&)> damage;
        // Some steps return a number and others a bool; wrapping the result in a QVariant lets one
        // table hold both kinds.
        std::function<QVariant()> step;
        // What the step returns when its marker is found: 0 for those that return a number, where
        // 1 would mean work done, and true for those that return a bool.
        QVariant nothingToDo;
    };
    // In the first case Borrows is dropped while Categories stays. CreateCategoryRoot must return
    // 0 and not make Borrows again, although it makes both tables in a catalog that has neither.
    const Case cases[] = {
        {"CreateCategoryRoot", sql("DROP TABLE Borrows"),
         [] { return QVariant(CatalogMaintenance::CreateCategoryRoot()); }, 0},
        // A disk's name that refuses the empty text is left so.
        {"AddTableField",
         [](Database& db) {
             db.alterField(QStringLiteral("CDs"), {QStringLiteral("FolderName"), JetType::Text, 255, false, {}, false});
         },
         [] { return QVariant(CatalogMaintenance::AddTableField()); }, 0},
        {"AddTableField4", sql("ALTER TABLE Borrows DROP COLUMN Woman"),
         [] { return QVariant(CatalogMaintenance::AddTableField4()); }, 0},
        {"AddTableField5", sql("DELETE FROM AccessMode"), [] { return QVariant(CatalogMaintenance::AddTableField5()); },
         0},
        {"AddQuery", sql("DROP TABLE ElementUpdate"), [] { return QVariant(CatalogMaintenance::AddQuery()); }, 0},
        {"AddTableField6", sql("ALTER TABLE Elements DROP COLUMN RealName"),
         [] { return QVariant(CatalogMaintenance::AddTableField6()); }, true},
        {"CreateBoxes", sql("ALTER TABLE CDs DROP COLUMN DiskCase"),
         [] { return QVariant(CatalogMaintenance::CreateBoxes()); }, 0},
        {"AddTableFieldTrack", sql("ALTER TABLE Elements DROP COLUMN Ext"),
         [] { return QVariant(CatalogMaintenance::AddTableFieldTrack()); }, true},
        {"AddTableField2", sql("ALTER TABLE Elements DROP COLUMN UnpackedSize"),
         [] { return QVariant(CatalogMaintenance::AddTableField2()); }, true},
        {"AddTableField3", sql("DROP INDEX Paths_Index2"),
         [] { return QVariant(CatalogMaintenance::AddTableField3()); }, true},
    };
    for (const Case& c : cases) {
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".tnwc"));
        {
            // The block ends this connection before open makes another one to the same file.
            Database db = TestCatalog::create(file);
            c.damage(db);
        }
        open(file);
        const QStringList before = schemaRows(CatalogDatabase);
        // The schema says nothing about rows, and the AddTableField5 case removes just these.
        // Without this second comparison a step that put the access row back would go unnoticed.
        const QStringList access = rows(QStringLiteral("SELECT * FROM AccessMode"));
        EXPECT_EQ(c.step(), c.nothingToDo) << c.name;
        EXPECT_EQ(schemaRows(CatalogDatabase), before) << c.name;
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM AccessMode")), access) << c.name;
        Program::Closing();
    }
    EXPECT_TRUE(prompts.shown().empty());
    // A step without work must neither take the question as answered nor mark an upgrade as done,
    // or AddTableCombo would have a success to announce where nothing happened.
    EXPECT_FALSE(CatalogMaintenance::UpgradeConfirmed || CatalogMaintenance::UpgradeDone);
}

// --- the whole upgrade ---

TEST_F(Upgrade, TheOldestCatalogReachesTheCurrentFormatAtOneConnectionAndOneQuestion)
{
    // A file that lacks the work of all the steps, so that each later step has to build on what
    // the earlier ones have just made.
    CatalogPath = oldCatalog(QStringLiteral("oldest.tnwc"), OldCatalog::allSteps());
    fill(CatalogPath, {QStringLiteral("INSERT INTO CDs (IDCD, Drive_Folder, Label, FolderName) "
                                      "VALUES (5, 'D:\\', 'BACKUP', 'Backup disk')"),
                       QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (1, 5, '/')"),
                       QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName) VALUES (1, 1, 'notes.txt')")});

    // The silent chain: no word at all.
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    EXPECT_TRUE(prompts.shown().empty());
    // Archive support depends on fields that an asking step adds, so it stays off after the silent
    // chain alone.
    EXPECT_FALSE(ArchivesSupported);
    for (const char* table : {"Categories", "Borrows", "LoanHistory", "AccessMode", "ElementUpdate", "Boxes"})
        EXPECT_TRUE(CatalogMaintenance::CheckTable(QString::fromLatin1(table))) << table;
    EXPECT_TRUE(CatalogMaintenance::CheckQueryExist(QStringLiteral("NewDisk")));
    // The same check decides whether a write-protected catalog can be used, so it has to be false
    // as soon as the silent chain has finished.
    EXPECT_FALSE(CatalogMaintenance::SilentUpgradeNeeded());
    // The old disk is now filed under category 1, lent to nobody (-1), at location 1, flagged as
    // no folder (0), and named by its label.
    EXPECT_EQ(rows(QStringLiteral("SELECT IDC, IDB, IDX, IsFolder, FolderName FROM CDs")),
              QStringList{QStringLiteral("1|-1|1|0|BACKUP")});

    // The asking chain: one question for all three steps, one success message.
    ReadOnlyMode = false;
    prompts.answerNext(Prompts::Answer::Yes);
    EXPECT_TRUE(CatalogMaintenance::AddTableCombo());
    EXPECT_EQ(prompts.texts(), (QStringList{lngConfirmUpdateFormat, lngFormatUpdated}));
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].icon, Prompts::Icon::Warning);
    EXPECT_EQ(prompts.shown()[0].buttons, Prompts::Buttons::YesNo);
    // The default is Yes, so confirming the prompt without a choice goes on with the upgrade.
    EXPECT_EQ(prompts.shown()[0].defaultAnswer, Prompts::Answer::Yes);
    EXPECT_EQ(prompts.shown()[1].icon, Prompts::Icon::None);
    EXPECT_TRUE(ArchivesSupported);
    // Both flags are cleared at the end of the chain. Left set, they would let the next catalog be
    // upgraded without a question.
    EXPECT_FALSE(CatalogMaintenance::UpgradeConfirmed || CatalogMaintenance::UpgradeDone);

    // The catalog now holds what a new catalog holds, whatever the order of its fields.
    const Database reference = TestCatalog::create(path(QStringLiteral("new.tnwc")));
    EXPECT_EQ(format(CatalogDatabase), format(reference));
    // DiskNumber is filled from IDCD, hence 5 for this single disk, where a plain count would give
    // 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT DiskNumber, ScannedArchives FROM CDs")), QStringList{QStringLiteral("5|0")});
    // For notes.txt this means no folder, extension txt, archives not scanned, and no track number
    // because it is no audio track.
    EXPECT_EQ(rows(QStringLiteral("SELECT IsFolder, Ext, ScannedArchives, TrackN FROM Elements")),
              QStringList{QStringLiteral("0|txt|0|{Null}")});

    // The next opening has nothing left to do.
    Program::Closing();
    prompts.clear();
    // Opened anew, so the markers are read from the file and not from anything the first run left
    // in memory.
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    EXPECT_TRUE(ArchivesSupported);
    EXPECT_TRUE(CatalogMaintenance::AddTableCombo());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(Upgrade, AWriteProtectedCatalogOfAnEarlierFormatIsRefusedAndLeftAsItIs)
{
    // One missing silent step is enough to make the catalog one of an earlier format.
    const QString old = oldCatalog(QStringLiteral("old.tnwc"), {Step::AddTableField5});
    const QString current = path(QStringLiteral("current.tnwc"));
    {
        Database db = TestCatalog::create(current);
        // A disk without a name: the repair cannot store the empty text in a protected file.
        db.execute(QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX) VALUES (1, NULL, 1, 1)"));
        // Puts in an access row without a password, like the one AddTableField5 makes in an
        // upgraded catalog.
        db.execute(QStringLiteral("INSERT INTO AccessMode (FullPW) VALUES (NULL)"));
    }
    for (const QString& file : {old, current})
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    FileModesApply modes;
    // Root may write to a file whatever its mode says. The catalogs would then not be protected
    // and the test would show nothing, so it is skipped where that right cannot be given up.
    if (!modes.ok())
        GTEST_SKIP() << "running as root without the right to drop the file-mode overrides";
    const QByteArray oldBytes = TestCatalog::bytes(old);
    const QByteArray currentBytes = TestCatalog::bytes(current);

    CatalogPath = old;
    // The missing step cannot be written to this file, so the connection is refused with one
    // message instead of going on with an incomplete catalog.
    EXPECT_FALSE(CatalogConnection::LoginCnn(false));
    EXPECT_EQ(prompts.texts(), QStringList{lngAccessDenied});
    Program::Closing();
    EXPECT_EQ(TestCatalog::bytes(old), oldBytes);

    // A catalog of the current format is used as it is, its disk without a name included.
    prompts.clear();
    CatalogPath = current;
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    // The flag is set by the connection itself, which has found out that it cannot write.
    EXPECT_TRUE(FileReadOnly);
    EXPECT_TRUE(prompts.shown().empty());
    // Null and not an empty text: the repair of missing names has been left out without a word,
    // and the catalog can still be used.
    EXPECT_EQ(rows(QStringLiteral("SELECT FolderName FROM CDs")), QStringList{QStringLiteral("{Null}")});
    Program::Closing();
    EXPECT_EQ(TestCatalog::bytes(current), currentBytes);
}

// --- the silent steps ---

TEST_F(Upgrade, CreateCategoryRootAddsTheTreesAndLoansAndFilesEveryDiskUnderOthers)
{
    // AddTableField4 and CreateBoxes are left out as well because they add further fields to the
    // two trees. Without them the tables show just what CreateCategoryRoot itself makes.
    const QString file =
        oldCatalog(QStringLiteral("cat.tnwc"), {Step::CreateCategoryRoot, Step::AddTableField4, Step::CreateBoxes});
    fill(file, {QStringLiteral("INSERT INTO CDs (IDCD, FolderName) VALUES (1, 'one'), (2, 'two')")});
    open(file);

    EXPECT_EQ(CatalogMaintenance::CreateCategoryRoot(), 1);
    // A Pedigree is the chain of IDs from the root down, each written as ID, the number and E.
    // Music has ID 2 and parent 0, which gives ID0E followed by ID2E. The root has the parent -1.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT ID, Name, IDPARENT, Pedigree FROM Categories ORDER BY ID")),
        (QStringList{"0|All categories|-1|ID0E", "1|Others|0|ID0EID1E", "2|Music|0|ID0EID2E", "3|Movies|0|ID0EID3E",
                     "4|Photos|0|ID0EID4E", "5|Software|0|ID0EID5E", "6|Games|0|ID0EID6E"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Borrows ORDER BY ID")),
              (QStringList{"0|All contacts|-1|ID0E", "1|Quilleran|0|ID0EID1E"}));
    EXPECT_EQ(fieldsOf(QStringLiteral("Categories")), (QStringList{"ID", "Name", "IDPARENT", "Pedigree"}));
    EXPECT_EQ(fieldsOf(QStringLiteral("LoanHistory")),
              (QStringList{"IDHistory", "IDCD", "IDB", "IsLend", "LoanStart", "LoanEnd", "LoanComment"}));
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM LoanHistory")).isEmpty());
    // The step appends its fields, so the last five of the table are its own, in the order in
    // which it adds them.
    EXPECT_EQ(fieldsOf(QStringLiteral("CDs")).mid(fieldsOf(QStringLiteral("CDs")).size() - 5),
              (QStringList{"IDC", "IDB", "IsLend", "LoanStart", "LoanComment"}));
    // Both disks that were there before get category 1, Others, and contact -1 for nobody. The
    // loan fields stay Null since there is no loan to describe.
    EXPECT_EQ(rows(QStringLiteral("SELECT IDCD, IDC, IDB, IsLend, LoanStart, LoanComment FROM CDs ORDER BY IDCD")),
              (QStringList{"1|1|-1|{Null}|{Null}|{Null}", "2|1|-1|{Null}|{Null}|{Null}"}));
    // A disk added later without a contact has none.
    CatalogDatabase.execute(QStringLiteral("INSERT INTO CDs (IDCD) VALUES (3)"));
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT IDB FROM CDs WHERE IDCD = 3")).toInt(), -1);

    // A second run finds the tables and returns 0; otherwise it would fail on them or store the
    // start rows twice.
    EXPECT_EQ(CatalogMaintenance::CreateCategoryRoot(), 0);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(Upgrade, AStepThatRunsOutOfSpaceLeavesNothingAndTheChainGoesOn)
{
    const QString file = oldCatalog(QStringLiteral("full.tnwc"), {Step::AddTableField5, Step::AddQuery});
    open(file);
    // Set before any step runs and on the connection the steps will use, so that both missing
    // steps meet the limit.
    fillTheDisk();
    const QStringList before = schemaRows(CatalogDatabase);

    // The steps are called from their two lists and not through LoginCnn, because a new connection
    // would not have the page limit that stands for the full disk.
    for (const auto& steps :
         {CatalogMaintenance::SilentStepsBeforeArchives(), CatalogMaintenance::SilentStepsAfterArchives()}) {
        for (const CatalogMaintenance::SilentStep step : steps)
            step();
    }
    // Both steps showed the message and left nothing of themselves, the stored queries of the
    // second included; the steps after them ran.
    const QString message = spaceMessage(QStringLiteral("There is not enough free space on the disk."));
    EXPECT_EQ(shownTexts(), (QStringList{message, message}));
    // shownTexts has cut the figure off, so the raw text is looked at once to make sure that the
    // free space is really named.
    EXPECT_TRUE(prompts.texts().at(0).contains(QStringLiteral("\rFree space: ")));
    EXPECT_EQ(prompts.shown().at(0).icon, Prompts::Icon::Critical);
    EXPECT_EQ(schemaRows(CatalogDatabase), before);
    // A transaction left open by the failed step would take in the writes of the steps after it,
    // and these would be lost with it.
    EXPECT_FALSE(CatalogWorkspace.inTransaction());

    // The next connection, with room again, runs the steps that failed.
    Program::Closing();
    prompts.clear();
    CatalogPath = file;
    // The page limit went away with the closed connection. The steps run now because their failure
    // left no marker behind.
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_FALSE(CatalogMaintenance::SilentUpgradeNeeded());
}

TEST_F(Upgrade, AnUnexpectedFailureOfAStepEndsTheConnectionWithTheStepInTheReport)
{
    // A catalog that lacks NewDisk but has a table OldDisk: the stored query cannot be made.
    const QString file = oldCatalog(QStringLiteral("odd.tnwc"), {Step::AddQuery, Step::AddTableField6});
    // Tables and views share one set of names in SQLite, so this table makes the creation of the
    // stored query OldDisk fail. That is no lack of space, so the step has no message of its own
    // for it.
    fill(file, {QStringLiteral("CREATE TABLE OldDisk (X INTEGER)")});
    CatalogPath = file;
    // Unlike a full disk, which the chain survives, this error leaves the step and ends the
    // connection.
    const qint32 number = errorNumber([] { CatalogConnection::LoginCnn(false); });
    EXPECT_TRUE(DbError::isSqlite(number)) << number;
    const QString report = ErrorHandling::ErrReportText();
    EXPECT_TRUE(report.contains(QStringLiteral("CatalogMaintenance.AddQuery"))) << report.toStdString();
    // The report names the step as well as the caller with its argument, so one can read from it
    // the way the error took.
    EXPECT_TRUE(report.contains(QStringLiteral("CatalogConnection.LoginCnn(FromStart=False)"))) << report.toStdString();
    EXPECT_TRUE(prompts.shown().empty());
    // Nothing of the step stays, and the steps after it did not run.
    EXPECT_FALSE(CatalogMaintenance::CheckQueryExist(QStringLiteral("NewDisk")));
    EXPECT_FALSE(CatalogMaintenance::CheckTable(QStringLiteral("ElementUpdate")));
    // Duration belongs to AddTableField6, which this catalog also lacks. Its absence shows that
    // the chain stopped at the failing step and did not go on to this one.
    EXPECT_FALSE(CatalogMaintenance::CheckTableField(QStringLiteral("Elements"), QStringLiteral("Duration")));
    EXPECT_FALSE(CatalogWorkspace.inTransaction());
}

TEST_F(Upgrade, AddTableFieldFlagsFoldersAndNamesWholeVolumesByTheirLabels)
{
    // Empty and Null are different inputs here, so the texts that may be Null are pointers: an
    // empty label leads to a name made from the drive, a Null label to a Null name.
    struct Case {
        const char* driveFolder; // nullptr: Null
        const char* label;
        const char* driveRoot;
        const char* folderName;
        const char* expected; // IsFolder|FolderName
    };
    const Case cases[] = {
        {"D:\\", "BACKUP", nullptr, "old", "0|BACKUP"},
        {"E:\\", "", nullptr, "old", "0|Disk E:"},
        {"E:\\", nullptr, nullptr, "old", "0|{Null}"},
        {"C:\\Photos", "PHOTOS", nullptr, "My photos", "-1|My photos"},
        {"?:\\", "", nullptr, "by hand", "0|Disk ?:"},
        {"/media/u/DISC/", "DISC", "/media/u/DISC/", "old", "0|DISC"},
        {"/media/u/NONAME/", "", "/media/u/NONAME/", "old", "0|Disk /media/u/NONAME/"},
        {"/home/u/Photos/", "home", "/", "Photos", "-1|Photos"},
        {"/media/u/disc/", "x", "/media/u/DISC/", "Folder", "-1|Folder"},
        {nullptr, "x", nullptr, "kept", "0|kept"},
    };
    const QString file = oldCatalog(QStringLiteral("cat.tnwc"), {Step::AddTableField});
    {
        Database db = Database::open(file, OpenMode::ReadWrite);
        Statement insert = db.prepare(QStringLiteral(
            "INSERT INTO CDs (IDCD, Drive_Folder, Label, DriveRoot, FolderName) VALUES (?, ?, ?, ?, ?)"));
        // Counted up before it is bound, so the case at index i becomes disk i + 1. The disk with
        // the Null label is therefore number 3, which the end of the test relies on.
        int id = 0;
        for (const Case& c : cases) {
            const auto text = [](const char* t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
            insert.bind(1, ++id).bind(2, text(c.driveFolder)).bind(3, text(c.label)).bind(4, text(c.driveRoot));
            insert.bind(5, text(c.folderName)).exec();
            // SQLite takes no new values for a statement that has run until it is reset.
            insert.reset();
        }
        // Before the step a disk's name cannot be the empty text.
        EXPECT_NE(errorNumber([&] { db.execute(QStringLiteral("UPDATE CDs SET FolderName = '' WHERE IDCD = 1")); }), 0);
    }
    open(file);

    EXPECT_EQ(CatalogMaintenance::AddTableField(), 1);
    // Sorted by the number given at the insert, so that row i belongs to case i.
    const QStringList stored = rows(QStringLiteral("SELECT IsFolder, FolderName FROM CDs ORDER BY IDCD"));
    // An ASSERT, since the loop below would read past the end of a shorter list.
    ASSERT_EQ(stored.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(stored[qsizetype(i)], QString::fromUtf8(cases[i].expected)) << cases[i].driveFolder;
    EXPECT_EQ(fieldsOf(QStringLiteral("CDs")).last(), QStringLiteral("IsFolder"));

    // The name of a disk takes the empty text now; the repair gives it to the disk without one.
    CatalogMaintenance::FixNullFolderName();
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT FolderName FROM CDs WHERE IDCD = 3")).toString(),
              QStringLiteral(""));
    // toString gives an empty text for Null too, so the comparison above does not tell whether the
    // repair has stored anything; this check does.
    EXPECT_FALSE(CatalogDatabase.lookup(QStringLiteral("SELECT FolderName FROM CDs WHERE IDCD = 3")).isNull());
    // execute returns the number of changed rows. The same statement was refused before the step,
    // so the 1 shows that the rule for this field has changed.
    EXPECT_EQ(CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET FolderName = '' WHERE IDCD = 1")), 1);
    EXPECT_EQ(CatalogMaintenance::AddTableField(), 0);
}

TEST_F(Upgrade, AddTableField4AndAddTableField6AddTheirFieldsInOrderWithNullInEveryRow)
{
    // CreateBoxes is left out too, since it adds one more field to Categories and Borrows, and the
    // full field lists checked below would be longer.
    const QString file =
        oldCatalog(QStringLiteral("cat.tnwc"), {Step::AddTableField4, Step::AddTableField6, Step::CreateBoxes});
    // Every table that gets new fields holds a row beforehand, because Null in the added fields
    // can only be checked on rows that were there before the step.
    fill(file, {QStringLiteral("INSERT INTO Categories (ID, Name, IDPARENT, Pedigree) VALUES (0, 'All', -1, 'ID0E')"),
                QStringLiteral("INSERT INTO Borrows (ID, Name, IDPARENT, Pedigree) VALUES (0, 'All', -1, 'ID0E')"),
                QStringLiteral("INSERT INTO CDs (IDCD, FolderName) VALUES (1, 'one')"),
                QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName) VALUES (1, 1, 'a.txt')"),
                QStringLiteral("INSERT INTO SearchWhere (IDCD, Path) VALUES (1, 'scope')"),
                QStringLiteral("INSERT INTO ElementUpdate (ID, Comment) VALUES (1, 'c')")});
    open(file);

    EXPECT_EQ(CatalogMaintenance::AddTableField4(), 1);
    EXPECT_EQ(fieldsOf(QStringLiteral("Borrows")),
              (QStringList{"ID", "Name", "IDPARENT", "Pedigree", "Comment", "Address", "PhoneHome", "PhoneWork",
                           "PhoneMobile", "Email", "Woman"}));
    EXPECT_EQ(fieldsOf(QStringLiteral("Categories")), (QStringList{"ID", "Name", "IDPARENT", "Pedigree", "Comment"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Comment, Address, Woman FROM Borrows")),
              QStringList{QStringLiteral("{Null}|{Null}|{Null}")});

    EXPECT_TRUE(CatalogMaintenance::AddTableField6());
    const QStringList cds = fieldsOf(QStringLiteral("CDs"));
    // The order is checked as well as the names: the step appends its fields to the end of the
    // table in this order.
    EXPECT_EQ(cds.mid(cds.size() - 4), (QStringList{"Description", "IsAudio", "Capacity", "FreeSpace"}));
    const QStringList elements = fieldsOf(QStringLiteral("Elements"));
    EXPECT_EQ(elements.mid(elements.size() - 5),
              (QStringList{"Duration", "Description", "IsAudio", "RealName", "IsRenamed"}));
    EXPECT_EQ(fieldsOf(QStringLiteral("ElementUpdate")),
              (QStringList{"ID", "Comment", "ElementName", "RealName", "IsRenamed"}));
    EXPECT_EQ(fieldsOf(QStringLiteral("SearchWhere")).last(), QStringLiteral("Mode"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Mode FROM SearchWhere")), QStringList{QStringLiteral("{Null}")});
    EXPECT_EQ(rows(QStringLiteral("SELECT IsAudio, Capacity, Description FROM CDs")),
              QStringList{QStringLiteral("{Null}|{Null}|{Null}")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Duration, IsAudio, RealName, IsRenamed FROM Elements")),
              QStringList{QStringLiteral("{Null}|{Null}|{Null}|{Null}")});
    // ElementName of the rescan table takes the empty text; the real names refuse it.
    EXPECT_EQ(CatalogDatabase.execute(QStringLiteral("UPDATE ElementUpdate SET ElementName = ''")), 1);
    EXPECT_NE(errorNumber([] { CatalogDatabase.execute(QStringLiteral("UPDATE ElementUpdate SET RealName = ''")); }),
              0);
    // The rule is checked in Elements too, since each table has its own definition of RealName.
    EXPECT_NE(errorNumber([] { CatalogDatabase.execute(QStringLiteral("UPDATE Elements SET RealName = ''")); }), 0);

    EXPECT_EQ(CatalogMaintenance::AddTableField4(), 0);
    EXPECT_TRUE(CatalogMaintenance::AddTableField6());
}

TEST_F(Upgrade, AddTableField5AndAddQueryMakeTheAccessRowAndTheRescanObjects)
{
    // AddTableField6 extends ElementUpdate, so it is left out to show the table just as AddQuery
    // makes it.
    const QString file =
        oldCatalog(QStringLiteral("cat.tnwc"), {Step::AddTableField5, Step::AddQuery, Step::AddTableField6});
    open(file);

    EXPECT_EQ(CatalogMaintenance::AddTableField5(), 1);
    // The one row has no password for either kind of access, and its DefaultIsFull is -1, the
    // value this catalog uses for true.
    EXPECT_EQ(rows(QStringLiteral("SELECT FullPW, ReadOnlyPW, DefaultIsFull FROM AccessMode")),
              QStringList{QStringLiteral("{Null}|{Null}|-1")});
    // Entered with full access and no password.
    AccessReadOnly = true;
    EXPECT_FALSE(Program::NeedPassword(false, false));
    // The flag was set to true just before, so its being false now is the work of NeedPassword and
    // not a value left over.
    EXPECT_FALSE(AccessReadOnly);

    EXPECT_EQ(CatalogMaintenance::AddQuery(), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'view' ORDER BY name")),
              (QStringList{"NewDisk|CREATE VIEW \"NewDisk\" AS SELECT * FROM CDs",
                           "OldDisk|CREATE VIEW \"OldDisk\" AS SELECT * FROM CDs"}));
    EXPECT_EQ(fieldsOf(QStringLiteral("ElementUpdate")), (QStringList{"ID", "Comment"}));
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM ElementUpdate")).isEmpty());

    EXPECT_EQ(CatalogMaintenance::AddTableField5(), 0);
    EXPECT_EQ(CatalogMaintenance::AddQuery(), 0);
    // Running the step again must not add a second access row, which the return value 0 alone
    // would not prove.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM AccessMode")), QStringList{QStringLiteral("1")});
}

TEST_F(Upgrade, CreateBoxesAddsTheLocationsAndThePathsOfEveryTree)
{
    const QString file = oldCatalog(QStringLiteral("cat.tnwc"), {Step::CreateBoxes});
    // The categories are nested, B (8) under A (7) under the root (0), so the paths to be filled
    // in cannot be made from a node's own name alone.
    fill(file,
         {QStringLiteral("INSERT INTO Categories (ID, Name, IDPARENT, Pedigree) VALUES (0, 'All categories', -1, "
                         "'ID0E'), (7, 'A', 0, 'ID0EID7E'), (8, 'B', 7, 'ID0EID7EID8E')"),
          QStringLiteral("INSERT INTO Borrows (ID, Name, IDPARENT, Pedigree) VALUES (0, 'All contacts', -1, 'ID0E'), "
                         "(1, 'Quilleran', 0, 'ID0EID1E')"),
          QStringLiteral("INSERT INTO CDs (IDCD, FolderName) VALUES (1, 'one'), (2, 'two')")});
    open(file);

    EXPECT_EQ(CatalogMaintenance::CreateBoxes(), 1);
    // The last field is the path: the names from below the root down, joined by a slash. Shelf 1
    // has the parent 2, Cabinet A-D, and so gets "Cabinet A-D/Shelf 1", while its Pedigree goes on
    // from ID0EID2E with ID3E. The root adds no name, so its own path is empty.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Boxes ORDER BY ID")),
              (QStringList{"0|All locations|-1|ID0E|{Null}|", "1|Others|0|ID0EID1E|{Null}|Others",
                           "2|Cabinet A-D|0|ID0EID2E|{Null}|Cabinet A-D",
                           "3|Shelf 1|2|ID0EID2EID3E|{Null}|Cabinet A-D/Shelf 1",
                           "4|Shelf 2|2|ID0EID2EID4E|{Null}|Cabinet A-D/Shelf 2"}));
    // B has the parent A, and A stands directly below the root, which gives A and A/B.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, Catpath FROM Categories ORDER BY ID")),
              (QStringList{"0|", "7|A", "8|A/B"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, Catpath FROM Borrows ORDER BY ID")), (QStringList{"0|", "1|Quilleran"}));
    // The root's path is the empty text, not Null.
    EXPECT_FALSE(CatalogDatabase.lookup(QStringLiteral("SELECT Catpath FROM Categories WHERE ID = 0")).isNull());
    // Disks that were there before are placed at location 1, Others; DiskCase has no value to
    // start from and stays Null.
    EXPECT_EQ(rows(QStringLiteral("SELECT IDCD, IDX, DiskCase FROM CDs ORDER BY IDCD")),
              (QStringList{"1|1|{Null}", "2|1|{Null}"}));
    const QStringList cds = fieldsOf(QStringLiteral("CDs"));
    EXPECT_EQ(cds.mid(cds.size() - 2), (QStringList{"IDX", "DiskCase"}));
    // The field takes the empty text, so clearing a value is not refused.
    EXPECT_EQ(CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET DiskCase = '' WHERE IDCD = 1")), 1);

    EXPECT_EQ(CatalogMaintenance::CreateBoxes(), 0);
}

TEST_F(Upgrade, UseBuiltInDefaultsLetsOtherToolsAddDisksAndKeepsWhatTheCatalogHolds)
{
    const QString file = oldCatalog(QStringLiteral("now.tnwc"), {Step::UseBuiltInDefaults});
    // Dates with fractions of a day and disks with different paths and categories make it visible
    // if the change of a default alters, shifts or loses any stored value.
    fill(file, {QStringLiteral("INSERT INTO CDs (IDCD, FolderName, Drive_Folder, DriveRoot, DateScan, IDC, IDX) "
                               "VALUES (1, 'one', '/media/a/', '/media/a/', 40000.5, 1, 1), "
                               "(2, 'two', '/media/b/x/', '/media/b/', 45000.25, 2, 1)"),
                QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (1, 1, '/media/a/')"),
                QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName) VALUES (1, 1, 'a.txt')")});
    // Another tool cannot add a disk: the default calls a function only this program has.
    EXPECT_TRUE(TestCatalog::plainExecute(file, QStringLiteral("INSERT INTO CDs (IDCD) VALUES (9)"))
                    .contains(QStringLiteral("Now")));

    open(file);
    // A write-protected catalog with the old default is still used as it is.
    EXPECT_FALSE(CatalogMaintenance::SilentUpgradeNeeded());
    // Disks, field order and all the other schema entries are noted before the step. Only the
    // definition of CDs may differ afterwards.
    const QStringList disks = rows(QStringLiteral("SELECT * FROM CDs ORDER BY IDCD"));
    const QStringList fields = fieldsOf(QStringLiteral("CDs"));
    // tbl_name is the table an entry belongs to, so this leaves out the indexes of CDs together
    // with the table itself.
    const QStringList others = rows(QStringLiteral("SELECT type, name, sql FROM sqlite_schema "
                                                   "WHERE tbl_name <> 'CDs' ORDER BY type, name"));
    EXPECT_EQ(CatalogMaintenance::UseBuiltInDefaults(), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM CDs ORDER BY IDCD")), disks);
    EXPECT_EQ(fieldsOf(QStringLiteral("CDs")), fields);
    EXPECT_EQ(rows(QStringLiteral("SELECT type, name, sql FROM sqlite_schema WHERE tbl_name <> 'CDs' "
                                  "ORDER BY type, name")),
              others);
    // The default must be the very one a new catalog gets, so it is compared with the SQL made
    // from the program's own schema and not with a text written here.
    EXPECT_EQ(CatalogDatabase.fieldDefinition(QStringLiteral("CDs"), QStringLiteral("DateScan")),
              Database::columnSql(QStringLiteral("CDs"), *CatalogSchema::table(u"CDs").field(u"DateScan")));
    // The step recognises the new default and does not do its work again.
    EXPECT_EQ(CatalogMaintenance::UseBuiltInDefaults(), 0);
    EXPECT_TRUE(prompts.shown().empty());
    Program::Closing();

    // Now it can, and the disk gets the local time it was added, as a Jet date.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // plainExecute returns the error text, so an empty result means that the statement was carried
    // out.
    EXPECT_EQ(TestCatalog::plainExecute(file, QStringLiteral("INSERT INTO CDs (IDCD, FolderName) "
                                                             "VALUES (9, 'added elsewhere')")),
              QString());
    // A second of room on either side allows for rounding when the time is stored as a date
    // number.
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    open(file);
    Snapshot added(CatalogDatabase, QStringLiteral("SELECT DateScan, IDB, DiskNumber FROM CDs WHERE IDCD = 9"));
    // Without a row the reads below would have nothing to read, so the test ends here in that
    // case.
    ASSERT_FALSE(added.eof());
    const QDateTime scanned = added.row().columnDate(0);
    EXPECT_TRUE(scanned >= before && scanned <= after) << scanned.toString(Qt::ISODate).toStdString();
    // The other defaults hold for a foreign tool as well: the disk is lent to nobody and has the
    // number 0.
    EXPECT_EQ(added.field(u"IDB").toInt(), -1);
    EXPECT_EQ(added.field(u"DiskNumber").toInt(), 0);
}

TEST_F(Upgrade, TheRepairsChangeOnlyTheDisksThatNeedThem)
{
    const QString file = path(QStringLiteral("cat.tnwc"));
    {
        Database db = TestCatalog::create(file);
        // The word stale is no path the program would make for these nodes. It stays as long as
        // nobody works the paths out again, which makes an unneeded write visible.
        db.execute(QStringLiteral("INSERT INTO Categories (ID, Name, IDPARENT, Pedigree, Catpath) VALUES "
                                  "(0, 'All', -1, 'ID0E', 'stale'), (1, 'Others', 0, 'ID0EID1E', 'stale')"));
        // Disk 2 has an empty name, which is a proper value; only Null counts as missing.
        db.execute(QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDX) VALUES (1, 'named', 2), (2, '', 2)"));
    }
    open(file);

    // Nothing to repair: nothing is written, not even the paths of the trees.
    CatalogMaintenance::FixNullFolderName();
    CatalogMaintenance::FixNullIDX();
    EXPECT_EQ(rows(QStringLiteral("SELECT IDCD, FolderName, IDX FROM CDs ORDER BY IDCD")),
              (QStringList{"1|named|2", "2||2"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Catpath FROM Categories ORDER BY ID")), (QStringList{"stale", "stale"}));

    // One disk that gives both repairs something to do, beside two that must stay as they are.
    CatalogDatabase.execute(QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDX) VALUES (3, NULL, NULL)"));
    CatalogMaintenance::FixNullFolderName();
    CatalogMaintenance::FixNullIDX();
    // The empty name and location 1 went to disk 3 alone. A Null name would read {Null} here, so
    // the empty field shows that a real empty text was stored.
    EXPECT_EQ(rows(QStringLiteral("SELECT IDCD, FolderName, IDX FROM CDs ORDER BY IDCD")),
              (QStringList{"1|named|2", "2||2", "3||1"}));
    // With a disk to repair, the paths of the trees are worked out as well: empty for the root and
    // Others for its child.
    EXPECT_EQ(rows(QStringLiteral("SELECT Catpath FROM Categories ORDER BY ID")), (QStringList{"", "Others"}));
    EXPECT_TRUE(prompts.shown().empty());

    // A repair passes every failure on, those with a fixed message too.
    Program::Closing();
    // A catalog from before CreateBoxes has no field IDX, so the query of the repair fails in
    // SQLite itself.
    open(oldCatalog(QStringLiteral("noboxes.tnwc"), {Step::CreateBoxes}));
    EXPECT_TRUE(DbError::isSqlite(errorNumber([] { CatalogMaintenance::FixNullIDX(); })));
    EXPECT_TRUE(ErrorHandling::ErrReportText().contains(QStringLiteral("CatalogMaintenance.FixNullIDX")));
    // The repair needs a disk without a name, or it would have nothing to write and the read-only
    // connection would not be noticed.
    CatalogDatabase.execute(QStringLiteral("INSERT INTO CDs (IDCD, FolderName) VALUES (1, NULL)"));
    CatalogDatabase.setQueryOnly(true);
    // The error reaches the caller and no prompt is shown, so it is for the caller to decide what
    // the user gets to see.
    EXPECT_EQ(errorNumber([] { CatalogMaintenance::FixNullFolderName(); }), DbError::CannotOpen);
    EXPECT_TRUE(prompts.shown().empty());
}

// --- the asking steps ---

namespace {

// A catalog without the three asking steps, with audio tracks, files and folders of every kind.
void fillEntries(const QString& file)
{
    Database db = Database::open(file, OpenMode::ReadWrite);
    // The numbers 5 and 9 have a gap, so a DiskNumber copied from IDCD can be told from one that
    // merely counts the disks.
    db.execute(QStringLiteral("INSERT INTO CDs (IDCD, FolderName) VALUES (5, 'five'), (9, 'nine')"));
    db.execute(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (1, 5, '/'), (2, 5, '/Docs/')"));
    struct Entry {
        qint64 id;
        const char* name;
        // Null when the entry has not been renamed; otherwise the name the file has on the disk.
        const char* realName;
        // Three states are used: -1 for an audio track, 0 for none, and Null for not known.
        QVariant audio;
        // Set for folders alone; this is what the IsFolder step goes by.
        QVariant pathSelf;
    };
    // Entry 2 must get its track number from the real name, 12, since its shown name has none.
    // Entries 3 and 4 look like tracks but are not flagged as audio. Entry 10, v1.2, is a folder
    // with a dot, which must not lead to an extension "2".
    const Entry entries[] = {
        {1, "Track07.cda", nullptr, -1, {}},
        {2, "Ode to joy.cda", "Track12.cda", -1, {}},
        {3, "Track03.cda", nullptr, 0, {}},
        {4, "Track04.cda", nullptr, {}, {}},
        {5, "Report.Final.PDF", nullptr, {}, {}},
        {6, "README", nullptr, {}, {}},
        {7, "archive.", nullptr, {}, {}},
        {8, ".profile", nullptr, {}, {}},
        {9, "Docs", nullptr, {}, 2},
        {10, "v1.2", nullptr, {}, 3},
    };
    Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO Elements (ID, IDPATH, ElementName, RealName, IsAudio, IDPATHSELF) VALUES (?, 1, ?, ?, ?, ?)"));
    for (const Entry& e : entries) {
        insert.bind(1, e.id).bind(2, QString::fromUtf8(e.name));
        insert.bind(3, e.realName ? QVariant(QString::fromUtf8(e.realName)) : QVariant());
        insert.bind(4, e.audio).bind(5, e.pathSelf).exec();
        // The next entry can be bound only after the statement has been reset.
        insert.reset();
    }
}

} // namespace

TEST_F(Upgrade, TheAskingStepsFillTheirFieldsForWhatTheCatalogHolds)
{
    const QString file = oldCatalog(QStringLiteral("cat.tnwc"), OldCatalog::askingSteps());
    fillEntries(file);
    open(file);
    const UpgradeRecordingDisks disks;
    // Values easy to recognise, so that the recorded call shows that the refresh concerns what the
    // main window has selected.
    ViewState::CurrentDType = QStringLiteral("CDROM");
    ViewState::CurrentNodeKey = QStringLiteral("ID3");
    // One answer for three steps: the first one with work asks, and the others rely on
    // UpgradeConfirmed.
    prompts.answerNext(Prompts::Answer::Yes);

    // The steps are called one by one and not through AddTableCombo, so the fields can be checked
    // after each step and the two flags can still be seen at the end.
    EXPECT_TRUE(CatalogMaintenance::AddTableFieldTrack());
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, TrackN FROM Elements WHERE ID <= 5 ORDER BY ID")),
              (QStringList{"1|7", "2|12", "3|{Null}", "4|{Null}", "5|{Null}"}));

    EXPECT_TRUE(CatalogMaintenance::AddTableField2());
    // The extension is what follows the last dot: PDF for Report.Final.PDF, profile for .profile,
    // and empty when nothing follows or there is no dot. Folders get Null instead of the empty
    // text.
    EXPECT_EQ(rows(QStringLiteral("SELECT ElementName, IsFolder, Ext FROM Elements WHERE ID >= 5 ORDER BY ID")),
              (QStringList{"Report.Final.PDF|0|PDF", "README|0|", "archive.|0|", ".profile|0|profile", "Docs|-1|{Null}",
                           "v1.2|-1|{Null}"}));
    // The same extensions as the program takes from a name everywhere else.
    for (const char* name : {"Report.Final.PDF", "README", "archive.", ".profile"})
        EXPECT_EQ(
            CatalogDatabase
                .lookup(QStringLiteral("SELECT Ext FROM Elements WHERE ElementName = ?"), {QString::fromLatin1(name)})
                .toString(),
            Common::Spliting2(QString::fromLatin1(name), QStringLiteral(".")))
            << name;

    // The first two steps leave the disk list alone; only the archive step refreshes it.
    EXPECT_TRUE(disks.calls.isEmpty());
    EXPECT_TRUE(CatalogMaintenance::AddTableField3());
    EXPECT_EQ(rows(QStringLiteral("SELECT IDCD, DiskNumber, ScannedArchives FROM CDs ORDER BY IDCD")),
              (QStringList{"5|5|0", "9|9|0"}));
    // DISTINCT reduces all the entries to one row, which shows that every one of them has the same
    // two values.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT ScannedArchives, UnpackedSize FROM Elements")),
              QStringList{QStringLiteral("0|{Null}")});
    EXPECT_EQ(rows(QStringLiteral("SELECT IDPATH, IDCD, Path, IsArchive FROM Paths ORDER BY IDPATH")),
              (QStringList{"1|5|/|{Null}", "2|5|/Docs/|{Null}"}));
    EXPECT_TRUE(CatalogDatabase.indexExists(QStringLiteral("Paths_Index2")));
    EXPECT_TRUE(ArchivesSupported);
    // Exactly one refresh, forced and for the selected node, made when ArchivesSupported was
    // already set.
    EXPECT_EQ(disks.calls, QStringList{QStringLiteral("CheckTab(CDROM,ID3,1,1,archives 1)")});
    // A new disk without a number gets 0, and a folder path may be longer than 255 characters.
    CatalogDatabase.execute(QStringLiteral("INSERT INTO CDs (IDCD) VALUES (10)"));
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT DiskNumber FROM CDs WHERE IDCD = 10")).toInt(), 0);
    // The path is 302 characters long with its two slashes, clearly over a limit of 255.
    const QString longPath = u'/' + QString(300, u'p') + u'/';
    CatalogDatabase.execute(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (3, 10, ?)"), {longPath});
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT Path FROM Paths WHERE IDPATH = 3")).toString(), longPath);

    // One question for the three steps, and the flag that a step was done.
    EXPECT_EQ(prompts.texts(), QStringList{lngConfirmUpdateFormat});
    EXPECT_TRUE(CatalogMaintenance::UpgradeConfirmed && CatalogMaintenance::UpgradeDone);
}

TEST_F(Upgrade, ATrackNameWithoutANumberFailsTheChainAndLeavesTheCatalogAsItWas)
{
    const QString file = oldCatalog(QStringLiteral("cat.tnwc"), OldCatalog::askingSteps());
    // A proper track stands beside the one without a number, so it would be noticed if the step
    // kept the part of its work that succeeded.
    fill(file, {QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName, IsAudio) VALUES "
                               "(1, 1, 'Track01.cda', -1), (2, 1, 'Trackxx.cda', -1)")});
    open(file);
    const QStringList before = schemaRows(CatalogDatabase);
    prompts.answerNext(Prompts::Answer::Yes);

    // Here the chain does not end with a message and false; the error goes on to the caller.
    EXPECT_EQ(errorNumber([] { CatalogMaintenance::AddTableCombo(); }), 13);
    const QString report = ErrorHandling::ErrReportText();
    EXPECT_TRUE(report.contains(QStringLiteral("CatalogMaintenance.AddTableFieldTrack"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("CatalogMaintenance.AddTableCombo"))) << report.toStdString();
    // The new field TrackN must be gone too, so the change of the format and the filling of it
    // have to be rolled back together.
    EXPECT_EQ(schemaRows(CatalogDatabase), before);
    EXPECT_FALSE(CatalogWorkspace.inTransaction());
    // The flags are cleared on the way out through an error too. Otherwise the next attempt would
    // take the question as answered.
    EXPECT_FALSE(CatalogMaintenance::UpgradeConfirmed || CatalogMaintenance::UpgradeDone);
}

TEST_F(Upgrade, TheQuestionComesOnceAndOnlyFromAStepWithWork)
{
    // Each case gives the missing steps, the access mode and the answer, and expects the result,
    // the prompts in their order, and the state of ArchivesSupported afterwards.
    struct Case {
        const char* name;
        std::vector<Step> missing;
        bool readOnly;
        Prompts::Answer answer;
        bool result;
        QStringList texts;
        bool archives;
    };
    // In read-only mode the question still comes first, and only a Yes leads to the message that
    // the catalog is opened read-only. These two cases lack just the work of AddTableField2, so
    // the archive fields are there and ArchivesSupported stays true although the chain returns
    // false.
    const Case cases[] = {
        {"only the archive fields",
         {Step::AddTableField3},
         false,
         Prompts::Answer::Yes,
         true,
         QStringList{lngConfirmUpdateFormat, lngFormatUpdated},
         true},
        {"declined", OldCatalog::askingSteps(), false, Prompts::Answer::No, false, QStringList{lngConfirmUpdateFormat},
         false},
        {"read-only, Yes",
         {Step::AddTableField2},
         true,
         Prompts::Answer::Yes,
         false,
         QStringList{lngConfirmUpdateFormat, lngOpenedReadOnly},
         true},
        {"read-only, No",
         {Step::AddTableField2},
         true,
         Prompts::Answer::No,
         false,
         QStringList{lngConfirmUpdateFormat},
         true},
    };
    for (const Case& c : cases) {
        const QString file = oldCatalog(QString::fromLatin1(c.name) + QStringLiteral(".tnwc"), c.missing);
        open(file);
        const QStringList before = schemaRows(CatalogDatabase);
        // open does not set this flag, so it is taken from its marker here; otherwise it would
        // carry over from the case before.
        ArchivesSupported = CatalogMaintenance::CheckTableField(QStringLiteral("Paths"), QStringLiteral("IsArchive"));
        AccessReadOnly = ReadOnlyMode = c.readOnly;
        prompts.clear();
        prompts.answerNext(c.answer);

        EXPECT_EQ(CatalogMaintenance::AddTableCombo(), c.result) << c.name;
        EXPECT_EQ(prompts.texts(), c.texts) << c.name;
        EXPECT_EQ(ArchivesSupported, c.archives) << c.name;
        EXPECT_FALSE(CatalogMaintenance::UpgradeConfirmed || CatalogMaintenance::UpgradeDone) << c.name;
        // Declined or refused, the catalog must be as it was. That holds for the whole chain,
        // since no step before the question has written anything.
        if (!c.result) {
            EXPECT_EQ(schemaRows(CatalogDatabase), before) << c.name;
            // Asked again at the next opening.
            prompts.clear();
            prompts.answerNext(Prompts::Answer::No);
            // The earlier answer must not be remembered: the same question comes again, and a No
            // ends the chain with that one prompt.
            EXPECT_FALSE(CatalogMaintenance::AddTableCombo()) << c.name;
            EXPECT_EQ(prompts.texts(), QStringList{lngConfirmUpdateFormat}) << c.name;
        }
        if (c.readOnly) {
            ASSERT_GE(prompts.shown().size(), 1u);
            EXPECT_EQ(prompts.shown().back().icon, Prompts::Icon::Warning);
        }
        Program::Closing();
    }
}

TEST_F(Upgrade, ADiskFullInALaterAskingStepKeepsTheEarlierStepAndNamesTheFormatUpdate)
{
    // Static, so that the list exists for as long as the chain may use it, until setAskingSteps is
    // called with an empty list.
    static std::vector<CatalogMaintenance::AskingStep> steps;
    struct Case {
        CatalogMaintenance::AskingStep failing;
        Step missing;
        // The text before the free-space figure; the two later steps do not use the same one.
        QString place;
    };
    const Case cases[] = {
        {CatalogMaintenance::AddTableField2, Step::AddTableField2, lngCannotUpdateFormatSpace},
        {CatalogMaintenance::AddTableField3, Step::AddTableField3, lngNotEnoughFreeSpace},
    };
    for (const Case& c : cases) {
        const QString file =
            oldCatalog(QStringLiteral("full%1.tnwc").arg(int(c.missing)), {Step::AddTableFieldTrack, c.missing});
        {
            Database db = Database::open(file, OpenMode::ReadWrite);
            // The entries give the failing step something to fill. In a nearly empty catalog its
            // writes might fit into the pages already there, and nothing would fail.
            TestCatalog::addDisks(db, 1, 1, 2000);
        }
        open(file);
        // The disk is full once the first step has committed.
        steps = {CatalogMaintenance::AddTableFieldTrack,
                 [] {
                     fillTheDisk();
                     return true;
                 },
                 c.failing};
        CatalogMaintenance::setAskingSteps(steps);
        prompts.clear();
        prompts.answerNext(Prompts::Answer::Yes);

        EXPECT_FALSE(CatalogMaintenance::AddTableCombo());
        // One question at the first step and one message at the failing one; the success message
        // must not appear, although one step did succeed.
        EXPECT_EQ(shownTexts(), (QStringList{lngConfirmUpdateFormat, spaceMessage(c.place)}));
        // Each step is a transaction of its own, so the completed first step is kept when a later
        // one fails.
        EXPECT_TRUE(CatalogMaintenance::CheckTableField(QStringLiteral("Elements"), QStringLiteral("TrackN")));
        // Each case lacks one of these two markers from the start. That both are not there
        // together means the missing one has not been left behind by the failed step.
        EXPECT_FALSE(CatalogMaintenance::CheckTableField(QStringLiteral("Elements"), QStringLiteral("IsFolder")) &&
                     CatalogMaintenance::CheckTableField(QStringLiteral("Paths"), QStringLiteral("IsArchive")));
        EXPECT_FALSE(CatalogMaintenance::UpgradeConfirmed || CatalogMaintenance::UpgradeDone);
        EXPECT_FALSE(CatalogWorkspace.inTransaction());
        // Closing also ends the page limit, so the next opening has room for the remaining step.
        Program::Closing();

        // The next opening has only the remaining step to do, and asks again.
        CatalogMaintenance::setAskingSteps({});
        open(file);
        prompts.clear();
        prompts.answerNext(Prompts::Answer::Yes);
        EXPECT_TRUE(CatalogMaintenance::AddTableCombo());
        // A full round again, question and success message, although only one step had work left.
        EXPECT_EQ(prompts.texts(), (QStringList{lngConfirmUpdateFormat, lngFormatUpdated}));
        Program::Closing();
    }
}
