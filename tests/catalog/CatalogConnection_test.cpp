// Opening the program's catalog with real files in a temporary folder: creating, read-write or
// read-only, refused files with their messages, the access mode of the opened catalog and
// closing it.

#include "access/AccessPasswords.h"
#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "catalog/CatalogConnection.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/Program.h"
#include "platform/DbError.h"
#include "state/CatalogState.h"
#include "support/FileAccess.h"
#include "support/ScriptedAccessWindows.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using TestCatalog::errorNumber;

namespace {

// Creates, opens, refuses and closes catalogs in a temporary folder. CatalogPath is the input of
// LoginCnn(); its result, the global flags and the recorded prompts are the output, and
// writeRefused() probes whether the opened catalog takes a write. Tests that must change a file
// before it is opened get a closed catalog from newCatalog() first. Catalog and flags are global,
// so TearDown closes the one and clears the others.
class Connection : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Many tests have closed the catalog already; closing it a second time is allowed, as the
        // last test here checks.
        Program::Closing();
        CatalogPath.clear();
        FileReadOnly = AccessReadOnly = ReadOnlyMode = ArchivesSupported = LoginAccepted = false;
        ErrorHandling::resetState();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // A new catalog at path(name), closed again.
    QString newCatalog(const QString& name)
    {
        // CatalogPath stays on the new file after the call. The creation relies on LoginCnn(false)
        // making a catalog that is missing, so the name must not be taken yet.
        CatalogPath = path(name);
        EXPECT_TRUE(CatalogConnection::LoginCnn(false));
        Program::Closing();
        return CatalogPath;
    }

    // The file is closed, and its content flushed, when f goes at the return, so callers can
    // compare its bytes at once.
    QString writeFile(const QString& name, const QByteArray& content) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }

    // The error number of a write to the program's catalog, 0 when it was stored.
    static qint32 writeRefused()
    {
        // An error thrown by the first two calls skips the commit and leaves its number in n.
        const qint32 n = errorNumber([] {
            CatalogWorkspace.BeginTrans();
            CatalogDatabase.execute(QStringLiteral("INSERT INTO CDs (IDCD, IDC, IDX) VALUES (99, 1, 1)"));
            CatalogWorkspace.CommitTrans();
        });
        // After a refused insert the transaction may still be open and would get in the way of the
        // next one; after a commit there is nothing left to roll back.
        CatalogWorkspace.rollbackQuietly();
        return n;
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(Connection, AMissingCatalogIsCreatedAndEnteredLikeANewCatalog)
{
    // The previous catalog was used read-only; the new one has no password and opens with full
    // access.
    AccessReadOnly = true;
    // Both flags start opposite to what is expected, so the checks below show that the opening set
    // them.
    ArchivesSupported = false;
    CatalogPath = path(QStringLiteral("new.tnwc"));
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    EXPECT_TRUE(DatabaseOpen && WorkspaceOpen);
    EXPECT_FALSE(FileReadOnly);
    EXPECT_FALSE(AccessReadOnly);
    EXPECT_TRUE(ArchivesSupported);
    EXPECT_FALSE(Program::NeedPassword(false, false));
    EXPECT_EQ(writeRefused(), 0);
    EXPECT_TRUE(prompts.shown().empty());

    // Opened again, it is the same catalog, for reading and writing.
    Program::Closing();
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    EXPECT_FALSE(FileReadOnly);
    // The one disk is the row that writeRefused() stored above, so it outlived the closing; the
    // seven categories came with the creation.
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM CDs")).toInt(), 1);
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM Categories")).toInt(), 7);
}

TEST_F(Connection, MissingCatalogsAreCreatedOnlyWhereTheRulesAllow)
{
    // Start-up and a recent catalog create only the default catalog, silently refusing others.
    CatalogPath = path(QStringLiteral("other.tnwc"));
    // The first argument is true for start-up and recent catalogs. The refusal shows in the result
    // alone: no file, no message, nothing open.
    EXPECT_FALSE(CatalogConnection::LoginCnn(true));
    EXPECT_FALSE(QFileInfo::exists(CatalogPath));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_FALSE(DatabaseOpen);

    ASSERT_TRUE(QDir().mkpath(AppInfo::documentsSubfolder()));
    CatalogPath = CatalogMaintenance::DefaultCatalogPath();
    EXPECT_TRUE(CatalogConnection::LoginCnn(true));
    Program::Closing();
    // The default catalog lies outside the temporary folder, so the test removes it itself, after
    // closing it.
    QDir(AppInfo::documentsSubfolder()).removeRecursively();

    // Reopening after compaction, clearing or a move never puts an empty catalog in the place
    // of one that is gone.
    CatalogPath = path(QStringLiteral("gone.tnwc"));
    // The second argument marks a reopening, where a missing file is an error with a critical
    // message and not a reason to create one.
    EXPECT_FALSE(CatalogConnection::LoginCnn(false, true));
    EXPECT_FALSE(QFileInfo::exists(CatalogPath));
    EXPECT_EQ(prompts.texts(), QStringList{lngDatabaseNotFound + QStringLiteral("\r\n") + CatalogPath});
    EXPECT_EQ(prompts.shown().back().icon, Prompts::Icon::Critical);
    EXPECT_FALSE(DatabaseOpen);
}

// Both cases end in the same state by different ways: in one the file lacks write permission, in
// the other the file is writable but no journal can be created beside it.
TEST_F(Connection, AWriteProtectedCatalogOpensReadOnlyAndRefusesEveryWrite)
{
    struct Case {
        const char* what;
        QFile::Permissions file;
        QFile::Permissions folder;
    };
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const Case cases[] = {
        {"file marked read-only", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther, all},
        {"folder that cannot hold the journal", QFile::ReadOwner | QFile::WriteOwner,
         QFile::ReadOwner | QFile::ExeOwner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = path(QString::fromLatin1(c.what));
        ASSERT_TRUE(QDir().mkpath(folder));
        // The catalog is made while file and folder still allow it; the permissions are taken away
        // afterwards.
        CatalogPath = newCatalog(QString::fromLatin1(c.what) + QStringLiteral("/cat.tnwc"));
        ASSERT_TRUE(QFile::setPermissions(CatalogPath, c.file));
        ASSERT_TRUE(QFile::setPermissions(folder, c.folder));
        const QByteArray before = TestCatalog::bytes(CatalogPath);
        {
            // Lives in its own block, so that it is gone before the folder's permissions are put
            // back and the bytes are read.
            FileModesApply modes;
            if (!modes.ok())
                GTEST_SKIP() << "running as root without the right to drop the file-mode overrides";
            ASSERT_TRUE(CatalogConnection::LoginCnn(false));
            EXPECT_TRUE(FileReadOnly);
            EXPECT_TRUE(DatabaseOpen);
            EXPECT_TRUE(ArchivesSupported);
            EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM Categories")).toInt(), 7);
            EXPECT_TRUE(DbError::isAccessDenied(writeRefused()));
            Program::Closing();
        }
        // Without write permission on the folder, the temporary folder could not delete what is in
        // it.
        QFile::setPermissions(folder, all);
        // Neither the opening nor the refused insert may change a single byte.
        EXPECT_EQ(TestCatalog::bytes(CatalogPath), before);
        EXPECT_TRUE(prompts.shown().empty());
    }
}

TEST_F(Connection, ACatalogOnAReadOnlyFileSystemOpensReadOnly)
{
    const QString folder = path(QStringLiteral("mounted"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ScratchMount mount(folder, 1024 * 1024);
    if (!mount.available())
        GTEST_SKIP() << "mounting a scratch file system needs root and the right to mount";
    CatalogPath = newCatalog(QStringLiteral("mounted/cat.tnwc"));
    // The catalog had to be created while the mount was still writable, so it turns read-only just
    // now.
    ASSERT_TRUE(mount.remountReadOnly());
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    EXPECT_TRUE(FileReadOnly);
    EXPECT_TRUE(DbError::isAccessDenied(writeRefused()));
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM Boxes")).toInt(), 5);
    EXPECT_TRUE(prompts.shown().empty());
    // mount is a local and goes before TearDown runs, so the catalog is closed here to leave no
    // open file on it.
    Program::Closing();
}

TEST_F(Connection, AFileThatIsNotACatalogIsRefusedWithItsMessageAndLeftAsItWas)
{
    // A file of the catalog layer's own kind that lacks the catalog's tables.
    {
        Database::create(path(QStringLiteral("bare.tnwc")));
    }
    const QString files[] = {
        writeFile(QStringLiteral("text.tnwc"), QByteArray("Not a catalog, a line of text.\n").repeated(40)),
        writeFile(QStringLiteral("empty.tnwc"), QByteArray()),
        path(QStringLiteral("bare.tnwc")),
    };
    // The three files fail in different ways: text is no database, the bare one is a database
    // without the tables, and a file of zero bytes counts for SQLite as a new, empty database, so
    // it must be refused rather than filled.
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray before = TestCatalog::bytes(file);
        prompts.clear();
        CatalogPath = file;
        EXPECT_FALSE(CatalogConnection::LoginCnn(false));
        EXPECT_EQ(prompts.texts(), QStringList{lngNotADatabaseFile + QStringLiteral("\r\n") + file});
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.shown()[0].icon, Prompts::Icon::Critical);
        // Closes whatever the refused opening left open before the bytes are compared.
        Program::Closing();
        EXPECT_EQ(TestCatalog::bytes(file), before);
        // Still the three files, so no journal or other by-product was left beside them.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    }
    // A text file leaves no catalog open at all.
    CatalogPath = files[0];
    EXPECT_FALSE(CatalogConnection::LoginCnn(true));
    EXPECT_FALSE(DatabaseOpen);
    EXPECT_FALSE(CatalogDatabase.isOpen());
}

TEST_F(Connection, ACatalogThatCannotBeReadIsAccessDenied)
{
    CatalogPath = newCatalog(QStringLiteral("secret.tnwc"));
    // With no permission at all even reading fails, which has its own message, without the path,
    // and is not taken for a file that is no catalog.
    ASSERT_TRUE(QFile::setPermissions(CatalogPath, {}));
    FileModesApply modes;
    if (!modes.ok())
        GTEST_SKIP() << "running as root without the right to drop the file-mode overrides";
    EXPECT_FALSE(CatalogConnection::LoginCnn(false));
    EXPECT_EQ(prompts.texts(), QStringList{lngAccessDenied});
    EXPECT_FALSE(DatabaseOpen);
}

TEST_F(Connection, ACatalogWithoutArchiveFoldersIsOpenedAsSuch)
{
    CatalogPath = newCatalog(QStringLiteral("old.tnwc"));
    // Dropping the column gives a catalog that cannot mark archives. The flag is set to true
    // below, so that false can come from the opening alone.
    Database::open(CatalogPath, OpenMode::ReadWrite).execute(QStringLiteral("ALTER TABLE Paths DROP COLUMN IsArchive"));
    ArchivesSupported = true;
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    EXPECT_FALSE(ArchivesSupported);
}

TEST_F(Connection, AReopenedCatalogKeepsTheReadOnlyModeInForce)
{
    CatalogPath = newCatalog(QStringLiteral("cat.tnwc"));
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    // The flag is global and outlives the closing. The reopening has to put it on the new
    // connection, or the catalog would come back writable.
    ReadOnlyMode = true;
    ApplyReadOnlyMode();
    Program::Closing();
    // As after compaction: the catalog is opened again without asking for its access mode.
    ASSERT_TRUE(CatalogConnection::LoginCnn(false, true));
    EXPECT_TRUE(DbError::isAccessDenied(writeRefused()));
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM CDs")).toInt(), 0);
}

TEST_F(Connection, TheWantedModeAsksForAPasswordOnlyWhenItHasOne)
{
    CatalogPath = newCatalog(QStringLiteral("cat.tnwc"));
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    const QVariant pw = AccessPasswords::HashPassword(QStringLiteral("pw"));
    // A null column means that the mode has no password.
    const QVariant none;
    struct Case {
        QVariant fullPW;
        QVariant readOnlyPW;
        QVariant defaultIsFull;
        bool fromMenu;
        bool full;
        bool asks;
        bool readOnly; // AccessReadOnly afterwards when nothing is asked
    };
    const Case cases[] = {
        // The catalog's default mode; Null counts as read-only.
        {none, none, true, false, false, false, false},
        {none, none, false, false, true, false, true},
        {none, none, QVariant(), false, true, false, true},
        {pw, none, true, false, false, true, false},
        {none, pw, true, false, false, false, false},
        {none, pw, false, false, false, true, false},
        {pw, none, QVariant(), false, false, false, true},
        // A mode chosen from the menu, whatever the default.
        {pw, none, false, true, true, true, false},
        {none, pw, false, true, true, false, false},
        {pw, none, true, true, false, false, true},
        {pw, pw, true, true, false, true, false},
    };
    // Without the menu the default decides and full is ignored: the second case passes full as
    // true, yet its default of false gives read-only access. From the menu full decides: with a
    // default of false and no full password, choosing full access gives full access at once.
    for (const Case& c : cases) {
        CatalogDatabase.execute(QStringLiteral("UPDATE AccessMode SET FullPW = ?, ReadOnlyPW = ?, DefaultIsFull = ?"),
                                {c.fullPW, c.readOnlyPW, c.defaultIsFull});
        // Both starting values are tried, so a flag that merely kept its old value cannot pass for
        // one that was set.
        for (const bool before : {false, true}) {
            AccessReadOnly = before;
            EXPECT_EQ(Program::NeedPassword(c.fromMenu, c.full), c.asks)
                << c.fullPW.isNull() << c.readOnlyPW.isNull() << c.defaultIsFull.toString().toStdString() << " "
                << c.fromMenu << c.full;
            // Asking leaves the mode in force to the login.
            EXPECT_EQ(AccessReadOnly, c.asks ? before : c.readOnly);
        }
    }
}

TEST_F(Connection, ClosingClosesTheCatalogAndEndsAnOpenTransaction)
{
    CatalogPath = newCatalog(QStringLiteral("cat.tnwc"));
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    CatalogWorkspace.BeginTrans();
    // Left uncommitted on purpose: the count of 0 after the reopening shows that closing dropped
    // it.
    CatalogDatabase.execute(QStringLiteral("INSERT INTO CDs (IDCD) VALUES (1)"));
    Program::Closing();
    EXPECT_FALSE(DatabaseOpen || WorkspaceOpen || CatalogDatabase.isOpen());
    EXPECT_FALSE(CatalogWorkspace.inTransaction());
    // With nothing open any more, closing again must not throw.
    EXPECT_NO_THROW(Program::Closing());

    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM CDs")).toInt(), 0);
    // Also shows that the reopened workspace carries no transaction over from before the closing.
    EXPECT_NO_THROW(CatalogWorkspace.BeginTrans());
    CatalogWorkspace.Rollback();
}
