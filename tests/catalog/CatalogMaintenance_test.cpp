// Creating a catalog with real files in a temporary folder: what a new catalog holds, where
// nothing may be created, and that a failure leaves no file and no open catalog behind.

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "catalog/CatalogMaintenance.h"
#include "core/DriveInfo.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"
#include "support/FileAccess.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TestCatalog::rows;

// The schema of a catalog file as SQLite keeps it.
QStringList schema(const Database& db)
{
    // Sorting by name makes two catalogs comparable as plain lists even if their tables and
    // indexes were created in a different order. The sql column is included so that a changed
    // column definition counts as a difference, not just a missing table.
    return rows(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name"));
}

// CreateDB reports through program-wide variables as well as its result: the open database, the
// path and the three flags. The fixture gives each test a temporary folder and a prompt recorder,
// and puts those variables back afterwards so that no test starts with the catalog of the one
// before.
class CreateCatalog : public ::testing::Test {
protected:
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the database is closed before the
        // temporary folder is deleted.
        CatalogDatabase.close();
        CatalogPath.clear();
        WorkspaceOpen = DatabaseOpen = FileReadOnly = false;
        ErrorHandling::resetState();
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList files(const QString& folder) const
    {
        // Hidden and system files are listed too, so that a leftover working file with a leading
        // dot cannot escape the checks for an empty folder.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    // Nothing of a catalog is open.
    static void expectClosed()
    {
        EXPECT_FALSE(CatalogDatabase.isOpen());
        EXPECT_FALSE(DatabaseOpen);
        EXPECT_FALSE(WorkspaceOpen);
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
};

// Sets an interface text for the length of a test.
class TextOverride {
public:
    // The old text is copied into m_saved before the body assigns the new one. The reference must
    // stay valid for the life of the object, because the destructor writes through it.
    TextOverride(QString& text, const QString& value)
        : m_text(text)
        , m_saved(text)
    {
        m_text = value;
    }
    // Restoring in the destructor also covers a failed ASSERT, which returns from the test early,
    // and an exception.
    ~TextOverride() { m_text = m_saved; }

private:
    QString& m_text;
    QString m_saved;
};

} // namespace

TEST_F(CreateCatalog, ANewCatalogHoldsTheWholeSchemaAndExactlyTheRowsOfANewCatalog)
{
    const QString file = path(QStringLiteral("films.tnwc"));
    // The result is 1 for a catalog created, 0 for a file that already exists and -1 when nothing
    // was created. ASSERT is used because everything below reads the open catalog.
    ASSERT_EQ(CatalogMaintenance::CreateDB(file, false), 1);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(CatalogDatabase.isOpen());
    EXPECT_EQ(CatalogDatabase.path(), file);
    EXPECT_FALSE(CatalogDatabase.isReadOnly());
    EXPECT_TRUE(DatabaseOpen && WorkspaceOpen);
    EXPECT_FALSE(FileReadOnly);
    // The catalog was made under a name of its own and moved into place: nothing else is left.
    EXPECT_EQ(files(dir.path()), QStringList{QStringLiteral("films.tnwc")});

    // Made after the folder listing above, because it puts a second file into the same folder.
    const Database reference = TestCatalog::create(path(QStringLiteral("reference.tnwc")));
    EXPECT_EQ(schema(CatalogDatabase), schema(reference));
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("PRAGMA application_id")).toLongLong(), Database::ApplicationId);

    // The category and location tables share these columns, so one query serves both, with the
    // table name put in for %1.
    const QString tree = QStringLiteral("SELECT ID, Name, IDPARENT, Pedigree, Comment, Catpath FROM %1 ORDER BY ID");
    EXPECT_EQ(rows(CatalogDatabase, tree.arg(QStringLiteral("Categories"))),
              (QStringList{"0|All categories|-1|ID0E|{Null}|{Null}", "1|Others|0|ID0EID1E|{Null}|Others",
                           "2|Music|0|ID0EID2E|{Null}|Music", "3|Movies|0|ID0EID3E|{Null}|Movies",
                           "4|Photos|0|ID0EID4E|{Null}|Photos", "5|Software|0|ID0EID5E|{Null}|Software",
                           "6|Games|0|ID0EID6E|{Null}|Games"}));
    // Pedigree chains the IDs from the root down, each as ID, number, E: Shelf 1 is 3 below 2
    // below 0, giving ID0E + ID2E + ID3E. Catpath joins the names with slashes but leaves the root
    // out, so Shelf 1 has Cabinet A-D/Shelf 1 and the root itself has Null.
    EXPECT_EQ(rows(CatalogDatabase, tree.arg(QStringLiteral("Boxes"))),
              (QStringList{"0|All locations|-1|ID0E|{Null}|{Null}", "1|Others|0|ID0EID1E|{Null}|Others",
                           "2|Cabinet A-D|0|ID0EID2E|{Null}|Cabinet A-D",
                           "3|Shelf 1|2|ID0EID2EID3E|{Null}|Cabinet A-D/Shelf 1",
                           "4|Shelf 2|2|ID0EID2EID4E|{Null}|Cabinet A-D/Shelf 2"}));
    // Catpath comes before Comment here, the other way round from the query for the two trees
    // above.
    EXPECT_EQ(rows(CatalogDatabase,
                   QStringLiteral("SELECT ID, Name, IDPARENT, Pedigree, Catpath, Comment, Address, PhoneHome, "
                                  "PhoneWork, PhoneMobile, Email, Woman FROM Borrows ORDER BY ID")),
              (QStringList{"0|All contacts|-1|ID0E|{Null}|{Null}|{Null}|{Null}|{Null}|{Null}|{Null}|{Null}",
                           "1|Quilleran|0|ID0EID1E|Quilleran|{Null}|{Null}|{Null}|{Null}|{Null}|{Null}|{Null}"}));
    // No password for either mode, full access by default.
    EXPECT_EQ(rows(CatalogDatabase, QStringLiteral("SELECT FullPW, ReadOnlyPW, DefaultIsFull FROM AccessMode")),
              QStringList{QStringLiteral("{Null}|{Null}|-1")});
    for (const char* empty : {"CDs", "Paths", "Elements", "SearchWhat", "SearchWhere", "ElementUpdate", "LoanHistory"})
        EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(empty)).toInt(),
                  0)
            << empty;

    // It is the program's catalog now: writable through the program's workspace.
    CatalogWorkspace.BeginTrans();
    CatalogDatabase.execute(QStringLiteral("INSERT INTO CDs (IDCD, IDC, IDX) VALUES (1, 1, 1)"));
    CatalogWorkspace.CommitTrans();
    // Closing and reading the row back through a separate read-only connection shows that the
    // commit reached the file, not just the connection that wrote it.
    CatalogDatabase.close();
    EXPECT_EQ(Database::open(file, OpenMode::ReadOnly).lookup(QStringLiteral("SELECT count(*) FROM CDs")).toInt(), 1);
}

TEST_F(CreateCatalog, TheRootNamesAreTheInterfaceTextsOfTheMomentOfCreation)
{
    // Row 1 of both trees takes its name from this text, which is why Boxes and Categories are
    // both checked below.
    const TextOverride others(lngOthers, QStringLiteral("Sonstiges"));
    // The slash in this name goes into Catpath as it is. Box 4 lies below box 2 and has an empty
    // name here, so its path is Schrank/1, a slash and nothing more: Schrank/1/.
    const TextOverride cabinet(lngCabinetAD, QStringLiteral("Schrank/1"));
    const TextOverride shelf(lngShelf2, QString());
    ASSERT_EQ(CatalogMaintenance::CreateDB(path(QStringLiteral("cat.tnwc")), false), 1);
    EXPECT_EQ(
        rows(CatalogDatabase, QStringLiteral("SELECT Name, Catpath FROM Boxes WHERE ID IN (1, 2, 4) ORDER BY ID")),
        (QStringList{"Sonstiges|Sonstiges", "Schrank/1|Schrank/1", "|Schrank/1/"}));
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT Catpath FROM Categories WHERE ID = 1")).toString(),
              QStringLiteral("Sonstiges"));
}

TEST_F(CreateCatalog, NothingIsCreatedWhereTheRulesForbidItAndNothingIsSaid)
{
    const QString documents = AppInfo::documentsSubfolder();
    // The folder has to exist, so that the start-up cases below are refused for their file name
    // and not for a missing folder.
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString defaultPath = CatalogMaintenance::DefaultCatalogPath();
    EXPECT_EQ(defaultPath, documents + QStringLiteral("/catalog.tnwc"));
    struct Case {
        QString path;
        bool fromStart;
    };
    const Case cases[] = {
        {path(QStringLiteral("no/such/folder/cat.tnwc")), false},
        {path(QStringLiteral("no/such/folder/cat.tnwc")), true},
        // Start-up creates only the default catalog, and letter case makes another path.
        {path(QStringLiteral("cat.tnwc")), true},
        {documents + QStringLiteral("/Catalog.tnwc"), true},
        {documents + QStringLiteral("/catalog.TNWC"), true},
        {QStringLiteral("catalog.tnwc"), false}, // a path without a folder
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CatalogMaintenance::CreateDB(c.path, c.fromStart), -1) << c.path.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.path)) << c.path.toStdString();
        expectClosed();
    }
    // The whole folders are checked as well, since a working file under another name would pass
    // the check of each path above.
    EXPECT_TRUE(files(dir.path()).isEmpty());
    EXPECT_TRUE(files(documents).isEmpty());
    EXPECT_TRUE(prompts.shown().empty());

    // The default catalog itself is created at start-up.
    EXPECT_EQ(CatalogMaintenance::CreateDB(defaultPath, true), 1);
    EXPECT_EQ(CatalogDatabase.path(), defaultPath);
    CatalogDatabase.close();
    DatabaseOpen = WorkspaceOpen = false;
    // This folder lies outside the temporary one, so the test clears it itself. A file left here
    // would break the check for an empty folder in a later run.
    QDir(documents).removeRecursively();
}

TEST_F(CreateCatalog, AnExistingFileIsNeverTouched)
{
    TestCatalog::create(path(QStringLiteral("old.tnwc")));
    // This array hides the fixture's files() function within the test. Its order matters: the
    // first two entries are filled just below, the third is the real catalog made above.
    const QString files[] = {path(QStringLiteral("text.tnwc")), path(QStringLiteral("empty.tnwc")),
                             path(QStringLiteral("old.tnwc"))};
    QFile text(files[0]);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Not a catalog.\n");
    text.close();
    QFile empty(files[1]);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    for (const QString& file : files) {
        const QByteArray before = TestCatalog::bytes(file);
        // The time of the last change is compared too, because rewriting a file with the same
        // bytes would pass the comparison of contents.
        const QDateTime written = QFileInfo(file).lastModified();
        // An existing file gives 0 even at start-up, although none of these is the default
        // catalog. A path with no file there gives -1, as the test before this one shows, so the
        // check for an existing file decides first.
        for (const bool fromStart : {false, true}) {
            EXPECT_EQ(CatalogMaintenance::CreateDB(file, fromStart), 0) << file.toStdString();
            expectClosed();
        }
        EXPECT_EQ(TestCatalog::bytes(file), before) << file.toStdString();
        EXPECT_EQ(QFileInfo(file).lastModified(), written);
    }
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(CreateCatalog, AFailureWhileAddingTheRowsLeavesNothingAndIsPassedOn)
{
    // A name longer than its field is refused by the catalog while the rows are added.
    const TextOverride longName(lngShelf1, QString(300, u'x'));
    const QString file = path(QStringLiteral("cat.tnwc"));
    // Stays 0 if CreateDB throws nothing, and is printed when the check below fails, which tells a
    // missing error from a wrong one.
    qint32 number = 0;
    try {
        CatalogMaintenance::CreateDB(file, false);
    } catch (const AppError& e) {
        number = e.number();
    }
    EXPECT_TRUE(DbError::isSqlite(number)) << number;
    // The error passes through CreateDB on its way out, and the report must name it with its
    // arguments.
    EXPECT_TRUE(
        ErrorHandling::ErrReportText().contains(QStringLiteral("Call Stack: CatalogMaintenance.CreateDB(sBaseName=")));
    EXPECT_TRUE(files(dir.path()).isEmpty()) << files(dir.path()).join(u' ').toStdString();
    expectClosed();
    EXPECT_TRUE(prompts.shown().empty());
    // A transaction left open here would carry over into whatever uses the shared workspace next.
    EXPECT_FALSE(CatalogWorkspace.inTransaction());
}

TEST_F(CreateCatalog, AFolderThatCannotBeWrittenIsAccessDeniedAndLeavesNothing)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    const QString folder = path(QStringLiteral("locked"));
    // Without the write right the folder can still be listed and entered, but no file can be added
    // to it.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    qint16 result = 0;
    {
        // Root normally passes over file modes, so the folder would not be locked for it. The
        // block limits the change to the one call.
        FileModesApply modes;
        if (!modes.ok())
            GTEST_SKIP() << "running as root without the right to drop the file-mode overrides";
        result = CatalogMaintenance::CreateDB(folder + QStringLiteral("/cat.tnwc"), false);
    }
    // Given back before the checks, so that an ASSERT that returns early cannot leave a folder
    // whose contents the temporary folder could not delete.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(prompts.texts(), QStringList{lngAccessDenied});
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].icon, Prompts::Icon::Critical);
    EXPECT_TRUE(files(folder).isEmpty());
    expectClosed();
}

TEST_F(CreateCatalog, AFullDiskGivesTheFreeSpaceMessageAndLeavesNoFile)
{
    const QString documents = AppInfo::documentsSubfolder();
    ASSERT_TRUE(QDir().mkpath(documents));
    // A file system of 512 KiB of its own can be filled completely without touching the real disk.
    ScratchMount mount(documents, 512 * 1024);
    if (!mount.available())
        GTEST_SKIP() << "mounting a small file system needs root and the right to mount";

    // Fills the disk, then frees room bytes again: no room fails at the first write, a little
    // room in the middle of the transaction.
    const QString filler = documents + QStringLiteral("/filler");
    const auto fill = [&](qint64 room) {
        QFile f(filler);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // QFile buffers what it is given, so a write can report 4096 bytes before the disk has
        // taken them. The flush makes a full disk show up and end the loop.
        while (f.write(QByteArray(4096, 'x')) == 4096 && f.flush()) { }
        f.close();
        // Shortening the filler gives back the room asked for: 16 KiB is four of the blocks
        // written above, 48 KiB is twelve. With no room asked for, the file stays as it is.
        return room == 0 || f.resize(f.size() - room);
    };
    const QString file = documents + QStringLiteral("/films.tnwc");
    for (const qint64 room : {qint64(0), qint64(16 * 1024), qint64(48 * 1024)}) {
        ASSERT_TRUE(fill(room));
        prompts.clear();
        // New catalog chosen by the user: the message names the free space of the catalog's drive.
        CatalogPath = file;
        EXPECT_EQ(CatalogMaintenance::CreateDB(file, false), -1) << room;
        ASSERT_EQ(prompts.texts().size(), 1) << room;
        // The free space is read again here, so the texts match only if the disk was as free when
        // the message was built as it is after the failure.
        EXPECT_EQ(prompts.texts()[0],
                  lngCannotCreateCatalogSpace + QStringLiteral("\rFree space: ") + DriveInfo::GetFreeSpace(file));
        EXPECT_EQ(prompts.shown()[0].icon, Prompts::Icon::Critical);
        EXPECT_EQ(files(documents), QStringList{QStringLiteral("filler")}) << room;
        expectClosed();

        // Start-up creating the default catalog says nothing, and leaves nothing either.
        prompts.clear();
        // The default path is the one that start-up may create, so the -1 below comes from the
        // full disk and not from the rule about paths.
        CatalogPath = CatalogMaintenance::DefaultCatalogPath();
        EXPECT_EQ(CatalogMaintenance::CreateDB(CatalogPath, true), -1) << room;
        EXPECT_TRUE(prompts.shown().empty());
        EXPECT_EQ(files(documents), QStringList{QStringLiteral("filler")}) << room;
        expectClosed();
        QFile::remove(filler);
    }
}

TEST(CatalogNames, FilesBesideACatalogTakeTheTagBeforeTheRealSuffix)
{
    // The tag goes before the last dot of the file name: my.films.tnwc becomes my.films_Temp.tnwc.
    // A dot in a folder name does not count, so /data.d/films has no suffix and gets the tag at
    // its end. The letter case of the suffix is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"/data/films.tnwc", "/data/films_Temp.tnwc"},
        {"/data/my.films.tnwc", "/data/my.films_Temp.tnwc"},
        {"/data/Films.TNWC", "/data/Films_Temp.TNWC"},
        {"/data/films", "/data/films_Temp"},
        {"/data.d/films", "/data.d/films_Temp"},
        {"/films.tnwc", "/films_Temp.tnwc"},
        {"/data/a.b", "/data/a_Temp.b"},
    };
    for (const auto& [catalog, expected] : cases)
        EXPECT_EQ(CatalogMaintenance::CatalogSiblingPath(QString::fromUtf8(catalog), QStringLiteral("_Temp")),
                  QString::fromUtf8(expected))
            << catalog;
}

TEST(CatalogMessages, EachDatabaseErrorNumberHasItsFixedMessage)
{
    // Figures of a busy volume move: the exact free-space text is checked on a disk of its own.
    const QString space = QStringLiteral("No room.\rFree space: ");
    // An empty text means that the number has no message here. The text passed in by the caller
    // appears just for the three numbers that report free space.
    const std::pair<qint32, QString> cases[] = {
        // The file it is about on a line of its own.
        {3343, lngNotADatabaseFile + QStringLiteral("\r\n") + QDir::tempPath() + QStringLiteral("/cat.tnwc")},
        {75, lngAccessDenied},
        {70, lngAccessDenied},
        {3051, lngAccessDenied},
        // Another program holds the catalog: a message of its own. Giving up waiting for it
        // needs none.
        {3356, lngCatalogInUse},
        {DbError::LockGivenUp, QString()},
        {61, space},
        {3799, space},
        {3026, space},
        {3024, QString()},
        {DbError::SqliteFirst + 19, QString()},
        {0, QString()},
    };
    // The function is given a number and a text but no path, so the file named for 3343 comes from
    // this variable.
    CatalogPath = QDir::tempPath() + QStringLiteral("/cat.tnwc");
    for (const auto& [number, message] : cases) {
        const QString text = CatalogMaintenance::DatabaseErrorMessage(number, QStringLiteral("No room."));
        // For these numbers the start and the closing "bytes)" are checked, and the changing
        // figure between them is left open.
        if (message == space)
            EXPECT_TRUE(text.startsWith(space) && text.endsWith(QStringLiteral("bytes)"))) << text.toStdString();
        else
            EXPECT_EQ(text.toStdString(), message.toStdString()) << number;
    }
    CatalogPath.clear();
}
