// Catalog files opened, created, refused and compacted through the layer, with real files in
// a temporary folder, and the error numbers that callers map to their messages.

#include "base/Clock.h"
#include "base/ErrorHandling.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/Workspace.h"
#include "support/FileAccess.h"
#include "support/TestCatalog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using TestCatalog::errorNumber;

namespace {

// The error raised by f, or an empty record.
ErrRecord errorOf(const std::function<void()>& f)
{
    // Only AppError is turned into a record. An exception of another type passes through and fails
    // the test by itself.
    try {
        f();
    } catch (const AppError& e) {
        return e.record();
    }
    // Reached when f succeeded: a test that expects a refusal then finds its number missing.
    return {};
}

// Each test works in a temporary folder of its own, and the helpers take bare file names inside
// it. Catalogs are filled with predictable keys, which some tests rely on when they delete rows or
// provoke a collision.
class CatalogFile : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Returns the full path, so the call can stand directly in a list of files. The QFile closes
    // on return, and the content is on the disk before anyone opens the file.
    QString write(const QString& name, const QByteArray& content) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }

    // A closed catalog holding one disk with one folder and n entries.
    static void fill(Database& db, int n, qint64 firstId = 1)
    {
        // All rows go in with one transaction. An error halfway unwinds through the guard and
        // takes back every row, which the tests of a full disk rely on.
        Workspace ws(db);
        Transaction t(ws);
        db.execute(QStringLiteral("INSERT INTO CDs (IDCD, FolderName) VALUES (?, ?)"),
                   {firstId, QStringLiteral("Disk")});
        db.execute(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (?, ?, '/')"), {firstId, firstId});
        Statement s = db.prepare(
            QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize) VALUES (?, ?, ?, ?)"));
        for (int i = 0; i < n; ++i) {
            // Each firstId has a key range of its own: 1 starts at 1000000 and 2 at 2000000, so a
            // second fill with another firstId does not collide as long as n stays within a
            // million.
            s.bind(1, firstId * 1000000 + i).bind(2, firstId).bind(3, QStringLiteral("file %1.txt").arg(i));
            s.bind(4, double(i));
            s.exec();
            // SQLite accepts new bindings only on a statement that has been reset after its last
            // step.
            s.reset();
        }
        t.commit();
    }

    // The connection ends when the function returns, so the caller gets a path to a closed file
    // whose bytes can be compared or damaged.
    QString filledCatalog(const QString& name, int n = 3000) const
    {
        Database db = TestCatalog::create(path(name));
        fill(db, n);
        return path(name);
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(CatalogFile, AFileThatIsNotACatalogIsRefusedAndLeftAsItWas)
{
    const QByteArray catalog = TestCatalog::bytes(filledCatalog(QStringLiteral("good.tnwc")));
    // Makes sure that the catalog is large enough for its first half to be a sizeable file with a
    // complete header, cut off among its pages.
    ASSERT_GT(catalog.size(), 64 * 1024);

    // A sound SQLite database that even has a table named CDs, made with SQLite directly because
    // the layer would make a proper catalog.
    sqlite3* plain = nullptr;
    sqlite3_open(QFile::encodeName(path(QStringLiteral("plain.tnwc"))).constData(), &plain);
    sqlite3_exec(plain, "CREATE TABLE CDs (IDCD INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(plain);

    // From plain text to nearly right: the 60 bytes are less than SQLite's header of 100, and the
    // half catalog has a good header but lacks pages. All must end in the same error.
    const QString files[] = {
        write(QStringLiteral("x.tnwc"), QByteArray("Not a catalog, just a line of text.\n").repeated(50)),
        write(QStringLiteral("empty.tnwc"), QByteArray()),
        write(QStringLiteral("truncated.tnwc"), catalog.left(catalog.size() / 2)),
        write(QStringLiteral("header.tnwc"), catalog.left(60)),
        path(QStringLiteral("plain.tnwc")),
    };
    for (const QString& file : files) {
        // The bytes are taken before either mode is tried and compared after both, so an opening
        // that repairs, initialises or extends the file is noticed.
        const QByteArray before = TestCatalog::bytes(file);
        for (const OpenMode mode : {OpenMode::ReadWrite, OpenMode::ReadOnly}) {
            const ErrRecord e = errorOf([&] { Database::open(file, mode); });
            EXPECT_EQ(e.number, DbError::NotACatalog) << file.toStdString();
            EXPECT_TRUE(e.description.contains(QStringLiteral("not a catalog"))) << e.description.toStdString();
            EXPECT_TRUE(e.description.contains(file)) << e.description.toStdString();
        }
        EXPECT_EQ(TestCatalog::bytes(file), before) << file.toStdString();
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
    }
}

TEST_F(CatalogFile, AMissingFileIsReportedAndNeverCreatedByOpening)
{
    const QString file = path(QStringLiteral("missing.tnwc"));
    // SQLite can create a missing file while opening it. Neither mode may do so, and the last
    // check looks at the disk itself.
    EXPECT_EQ(errorNumber([&] { Database::open(file, OpenMode::ReadWrite); }), DbError::FileNotFound);
    EXPECT_EQ(errorNumber([&] { Database::open(file, OpenMode::ReadOnly); }), DbError::FileNotFound);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(CatalogFile, CreatingNeverTouchesAnExistingFile)
{
    const QString file = write(QStringLiteral("old.tnwc"), "precious");
    EXPECT_EQ(errorNumber([&] { Database::create(file); }), DbError::FileExists);
    EXPECT_EQ(TestCatalog::bytes(file), QByteArray("precious"));

    const QString fresh = path(QStringLiteral("new.tnwc"));
    Database db = Database::create(fresh);
    // The number is read back from the file through SQLite, which shows that create marks its
    // files as catalogs.
    EXPECT_EQ(db.lookup(QStringLiteral("PRAGMA application_id")).toLongLong(), Database::ApplicationId);
    // Closed first, so the next line tests a new opening of the finished file and not a second
    // connection beside the first.
    db.close();
    EXPECT_NO_THROW(Database::open(fresh, OpenMode::ReadWrite));
    // A missing folder has an error number of its own, apart from that of a missing file.
    EXPECT_EQ(errorNumber([&] { Database::create(path(QStringLiteral("no/such/folder/a.tnwc"))); }),
              DbError::PathFileAccess);
}

TEST_F(CatalogFile, AFileWithoutReadPermissionIsAccessDenied)
{
    const QString file = filledCatalog(QStringLiteral("secret.tnwc"), 10);
    // An empty set of permissions takes every right away, the owner's too. The catalog has to be
    // filled before this.
    ASSERT_TRUE(QFile::setPermissions(file, {}));
    // File modes do not bind root. This object makes them count for the rest of the test, and ok()
    // tells whether that worked.
    FileModesApply modes;
    if (!modes.ok())
        GTEST_SKIP() << "running as root without the right to drop the file-mode overrides";
    for (const OpenMode mode : {OpenMode::ReadWrite, OpenMode::ReadOnly}) {
        const ErrRecord e = errorOf([&] { Database::open(file, mode); });
        EXPECT_EQ(e.number, DbError::CannotOpen);
        EXPECT_TRUE(DbError::isAccessDenied(e.number));
        // The record keeps the system's errno beside the layer's number, so the reason survives
        // the mapping to CannotOpen.
        EXPECT_EQ(e.sysError, EACCES);
        EXPECT_TRUE(e.description.contains(file));
    }
}

TEST_F(CatalogFile, AWriteProtectedFileOpensOnlyReadOnlyAndRefusesWrites)
{
    const QString file = filledCatalog(QStringLiteral("ro.tnwc"), 10);
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = TestCatalog::bytes(file);
    FileModesApply modes;
    if (!modes.ok())
        GTEST_SKIP() << "running as root without the right to drop the file-mode overrides";

    // SQLite by itself falls back to reading when a file asked for with ReadWrite is
    // write-protected. The layer must refuse instead, so that the caller decides about ReadOnly.
    const ErrRecord e = errorOf([&] { Database::open(file, OpenMode::ReadWrite); });
    EXPECT_EQ(e.number, DbError::CannotOpen);
    EXPECT_EQ(e.sysError, EACCES);

    Database db = Database::open(file, OpenMode::ReadOnly);
    EXPECT_TRUE(db.isReadOnly());
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT count(*) FROM Elements")).toInt(), 10);
    // The write is refused when it is tried, not when the file is opened, and its number belongs
    // to the access-denied family as well.
    EXPECT_TRUE(DbError::isAccessDenied(errorNumber([&] { db.execute(QStringLiteral("DELETE FROM Elements")); })));
    db.close();
    EXPECT_EQ(TestCatalog::bytes(file), before);
}

TEST_F(CatalogFile, AFolderThatCannotHoldTheJournalMeansReadOnly)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("locked")));
    const QString folder = path(QStringLiteral("locked"));
    const QString file = folder + QStringLiteral("/cat.tnwc");
    TestCatalog::create(file);
    // The file itself stays writable, but nothing can be created in its folder, and SQLite needs
    // to put the journal beside the catalog.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    {
        FileModesApply modes;
        // An if and not GTEST_SKIP, which would return from the test and pass over the line that
        // gives the folder its permissions back.
        if (modes.ok()) {
            const ErrRecord e = errorOf([&] { Database::open(file, OpenMode::ReadWrite); });
            EXPECT_EQ(e.number, DbError::CannotOpen);
            // The message names the folder, since that is what lacks the right, not the file.
            EXPECT_TRUE(e.description.contains(folder));
            EXPECT_NO_THROW(Database::open(file, OpenMode::ReadOnly));
        }
    }
    // Without the right to write, QTemporaryDir could not delete the catalog inside this folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(CatalogFile, ACatalogOnAReadOnlyFileSystemOpensOnlyReadOnly)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("ro")));
    ScratchMount mount(path(QStringLiteral("ro")), 1024 * 1024);
    if (!mount.available())
        GTEST_SKIP() << "mounting a scratch file system needs root and the right to mount";
    const QString file = path(QStringLiteral("ro/cat.tnwc"));
    TestCatalog::create(file);
    // The catalog is created while the mount still takes writes; only then is it made read-only.
    ASSERT_TRUE(mount.remountReadOnly());

    const ErrRecord e = errorOf([&] { Database::open(file, OpenMode::ReadWrite); });
    EXPECT_EQ(e.number, DbError::CannotOpen);
    // The number for the caller is the same as for a protected file, and errno tells the two
    // apart: EROFS here, EACCES there.
    EXPECT_EQ(e.sysError, EROFS);
    Database db = Database::open(file, OpenMode::ReadOnly);
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT count(*) FROM CDs")).toInt(), 0);
}

TEST_F(CatalogFile, AReadOnlyOpeningRefusesEveryWrite)
{
    const QString file = filledCatalog(QStringLiteral("cat.tnwc"), 10);
    const QByteArray before = TestCatalog::bytes(file);
    Database db = Database::open(file, OpenMode::ReadOnly);
    Workspace ws(db);
    // Either BeginTrans or the UPDATE may be the one to refuse; the test accepts both, as long as
    // the number means access denied.
    EXPECT_TRUE(DbError::isAccessDenied(errorNumber([&] {
        ws.BeginTrans();
        db.execute(QStringLiteral("UPDATE Elements SET ElementSize = 0"));
    })));
    // It is not known here whether the transaction began, and Rollback without one raises
    // NoTransaction. The quiet form fits both cases.
    ws.rollbackQuietly();
    EXPECT_TRUE(DbError::isAccessDenied(errorNumber([&] { db.execute(QStringLiteral("DELETE FROM CDs")); })));
    db.close();
    EXPECT_EQ(TestCatalog::bytes(file), before);
}

TEST_F(CatalogFile, QueryOnlyRefusesWritesUntilItIsLifted)
{
    Database db = TestCatalog::create(path(QStringLiteral("cat.tnwc")));
    // The file and the connection are writable here; the switch alone stops the writes, and it can
    // be turned back on the same connection.
    db.setQueryOnly(true);
    EXPECT_TRUE(db.isQueryOnly());
    EXPECT_EQ(errorNumber([&] { db.execute(QStringLiteral("INSERT INTO CDs (IDCD) VALUES (1)")); }),
              DbError::CannotOpen);
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT count(*) FROM CDs")).toInt(), 0);
    db.setQueryOnly(false);
    db.execute(QStringLiteral("INSERT INTO CDs (IDCD) VALUES (1)"));
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT count(*) FROM CDs")).toInt(), 1);
}

TEST_F(CatalogFile, ACatalogThatCannotGrowIsNotEnoughSpaceAndLosesNothing)
{
    const QString file = filledCatalog(QStringLiteral("cat.tnwc"), 100);
    const QByteArray before = TestCatalog::bytes(file);
    Database db = Database::open(file, OpenMode::ReadWrite);
    // The file may not grow beyond its size: SQLite answers as on a full disk.
    db.execute(
        QStringLiteral("PRAGMA max_page_count = %1").arg(db.lookup(QStringLiteral("PRAGMA page_count")).toInt()));
    // Disk 2 brings 20000 entries with keys from 2000000, so no key is taken and the lack of pages
    // is what ends the fill.
    const ErrRecord e = errorOf([&] { fill(db, 20000, 2); });
    EXPECT_EQ(e.number, DbError::NotEnoughSpace);
    EXPECT_TRUE(DbError::isOutOfSpace(e.number));
    EXPECT_TRUE(e.description.startsWith(QStringLiteral("Not enough space on the disk for the catalog: ") + file))
        << e.description.toStdString();
    // The guard in fill has rolled back while the error passed through it, so the connection is
    // free for further work.
    EXPECT_FALSE(db.inTransaction());
    db.close();
    EXPECT_EQ(TestCatalog::bytes(file), before);
}

TEST_F(CatalogFile, AFullDiskIsNotEnoughSpaceLosesNothingAndLeavesNoHalfFile)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("small")));
    // Here the disk really runs out, on a file system of 512 KB, while the test before used
    // SQLite's own page limit.
    ScratchMount mount(path(QStringLiteral("small")), 512 * 1024);
    if (!mount.available())
        GTEST_SKIP() << "mounting a small file system needs root and the right to mount";
    const QString file = path(QStringLiteral("small/cat.tnwc"));
    {
        Database db = TestCatalog::create(file);
        fill(db, 100);
    }
    // Taken after the block above has ended its connection, so these are the bytes of a catalog at
    // rest.
    const QByteArray before = TestCatalog::bytes(file);
    {
        Database db = Database::open(file, OpenMode::ReadWrite);
        const ErrRecord e = errorOf([&] { fill(db, 50000, 2); });
        EXPECT_EQ(e.number, DbError::NotEnoughSpace);
    }
    EXPECT_EQ(TestCatalog::bytes(file), before);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));

    // The disk is full now: a new catalog cannot be made, and nothing is left of it.
    QFile filler(path(QStringLiteral("small/filler")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    // Writes blocks of 4096 bytes until one fails. The flush is needed because QFile buffers, and
    // the lack of space would otherwise show up late.
    while (filler.write(QByteArray(4096, 'x')) == 4096 && filler.flush()) { }
    filler.close();
    const QString second = path(QStringLiteral("small/second.tnwc"));
    EXPECT_TRUE(DbError::isOutOfSpace(errorNumber([&] { TestCatalog::create(second); })));
    // Creation gets as far as making the file before space runs out, and has to remove it again.
    EXPECT_FALSE(QFile::exists(second));
    // Nor can a compacted copy be written.
    QFile::remove(path(QStringLiteral("small/filler")));
    filler.open(QIODevice::WriteOnly);
    while (filler.write(QByteArray(4096, 'x')) == 4096 && filler.flush()) { }
    filler.close();
    const QString copy = path(QStringLiteral("small/copy.tnwc"));
    EXPECT_TRUE(DbError::isOutOfSpace(errorNumber([&] { Database::CompactDatabase(file, copy); })));
    EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(CatalogFile, ACatalogLockedByAnotherProgramIsAccessDenied)
{
    const QString file = filledCatalog(QStringLiteral("cat.tnwc"), 10);
    Database other = Database::open(file, OpenMode::ReadWrite);
    Workspace otherWs(other);
    // BeginTrans takes the lock at once and not at the first write: the second connection is
    // refused below although nothing has been written yet.
    otherWs.BeginTrans();
    Database db = Database::open(file, OpenMode::ReadWrite);
    // A short wait, so that the test does not sit out a long one before the error comes.
    db.setBusyTimeout(20);
    Workspace ws(db);
    EXPECT_EQ(errorNumber([&] { ws.BeginTrans(); }), DbError::Locked);
    otherWs.Rollback();
    // The refused attempt left no half-begun transaction behind, so the same workspace can begin
    // as soon as the lock is gone.
    EXPECT_NO_THROW(ws.BeginTrans());
    ws.Rollback();
}

TEST_F(CatalogFile, ALockThatOutlastsTheWaitIsLeftToTheConnectionsPrompt)
{
    const QString file = filledCatalog(QStringLiteral("cat.tnwc"), 10);
    constexpr int Wait = 300;
    // Set for connections opened later, and before any of them, because the opening itself already
    // runs into the lock. The value holds for the whole process.
    Database::setDefaultBusyTimeout(Wait);
    // One run: how the prompt is answered, when the other program lets go, and how the write ends.
    struct Case {
        const char* name;
        std::vector<bool> answers; // the prompt's answers in turn
        int releaseAt;             // the other program lets go at this question (from 1; 0 never)
        qint32 error;              // of the write; 0 when it was done
    };
    const Case cases[] = {
        {"given up at once", {false}, 0, DbError::LockGivenUp},
        {"waited for again until the other program lets go", {true, true}, 2, 0},
        {"waited for again, then given up", {true, false}, 0, DbError::LockGivenUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case takes the lock afresh, before the connection is opened.
        auto other = std::make_unique<TestCatalog::OtherProgramLock>(file);
        int asked = 0;
        QElapsedTimer sinceStart;
        qint64 firstAsk = -1;
        TroubleHandlers handlers;
        // In the second case, question 1 is answered with true and the wait starts over; at
        // question 2 the lock is released before the answer, so the next try succeeds. In the
        // third, question 2 gets false and the write is given up.
        handlers.locked = [&](const QString& path) {
            EXPECT_EQ(path, file);
            if (++asked == 1)
                firstAsk = sinceStart.elapsed();
            if (asked == c.releaseAt)
                other->release();
            // at() throws when more questions come than the case has answers, so a prompt that
            // repeats without end cannot go unnoticed.
            return c.answers.at(size_t(asked - 1));
        };
        // The opening asks as well: the other program's lock keeps it from reading the schema.
        sinceStart.start();
        // When the lock is given up during the opening, the error leaves from there and the update
        // is not reached. One number therefore covers the opening and the write.
        const qint32 opened = errorNumber([&] {
            Database db = Database::open(file, OpenMode::ReadWrite, handlers);
            Workspace ws(db);
            ws.BeginTrans();
            db.execute(QStringLiteral("UPDATE CDs SET FolderName = 'Renamed' WHERE IDCD = 1"));
            ws.CommitTrans();
        });
        EXPECT_EQ(opened, c.error);
        EXPECT_EQ(asked, int(c.answers.size()));
        // The question comes only after the connection's own wait.
        EXPECT_GE(firstAsk, Wait - 20);
        // The lock must be gone before the file is read for the check, or that opening would be
        // held up as well.
        other.reset();
        Database check = Database::open(file, OpenMode::ReadOnly);
        EXPECT_EQ(check.lookup(QStringLiteral("SELECT FolderName FROM CDs WHERE IDCD = 1")).toString(),
                  c.error == 0 ? QStringLiteral("Renamed") : QStringLiteral("Disk"));
        check.close();
        Database reset = Database::open(file, OpenMode::ReadWrite);
        // The cases share one catalog, so the name goes back to Disk for the next one.
        reset.execute(QStringLiteral("UPDATE CDs SET FolderName = 'Disk'"));
    }
    // Back to no wait, since the default would carry over into other tests of the process.
    Database::setDefaultBusyTimeout(0);
}

TEST_F(CatalogFile, AConnectionWhoseFileWasReplacedMovedOrRemovedWritesNothing)
{
    // What another program does to the file while a connection has it open, and how the
    // connection then writes: a transaction, or one statement on its own.
    const struct {
        const char* what;
        std::function<void(const QString& file)> change;
    } changes[] = {
        {"replaced by a copy",
         [&](const QString& file) {
             // The path ends up with a different file of the same content, while the connection
             // still holds the old one. The system's rename is used because QFile::rename does not
             // replace an existing file.
             ASSERT_TRUE(QFile::copy(file, path(QStringLiteral("copy.tnwc"))));
             ASSERT_EQ(::rename(QFile::encodeName(path(QStringLiteral("copy.tnwc"))).constData(),
                                QFile::encodeName(file).constData()),
                       0);
         }},
        {"moved away",
         [&](const QString& file) { ASSERT_TRUE(QFile::rename(file, path(QStringLiteral("away.tnwc")))); }},
        {"removed", [](const QString& file) { ASSERT_TRUE(QFile::remove(file)); }},
    };
    int n = 0;
    // Three changes times two ways of writing give six runs, each with a catalog of its own, cat1
    // to cat6.
    for (const auto& c : changes) {
        for (const bool inTransaction : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (inTransaction ? ", a transaction" : ", one statement"));
            // QFile::rename fails when the target exists, and a leftover from an earlier run would
            // also be read by the check at the end.
            QFile::remove(path(QStringLiteral("away.tnwc")));
            const QString file = filledCatalog(QStringLiteral("cat%1.tnwc").arg(++n), 10);
            int told = 0;
            TroubleHandlers handlers;
            handlers.moved = [&](const QString& p) {
                EXPECT_EQ(p, file);
                ++told;
            };
            Database db = Database::open(file, OpenMode::ReadWrite, handlers);
            Workspace ws(db);
            // The connection reads the file before the change, so what follows concerns a
            // connection already in use.
            EXPECT_EQ(db.lookup(QStringLiteral("SELECT FolderName FROM CDs")).toString(), QStringLiteral("Disk"));
            c.change(file);
            // With a transaction, the refusal may come from any of the three steps; what counts is
            // the number that reaches the caller.
            const auto write = [&] {
                if (inTransaction)
                    ws.BeginTrans();
                db.execute(QStringLiteral("UPDATE CDs SET FolderName = 'Renamed'"));
                if (inTransaction)
                    ws.CommitTrans();
            };
            // Told once; every write is refused, the later ones without a word.
            EXPECT_EQ(errorNumber(write), DbError::MovedTold);
            // The connection remembers that it has told: the number stays MovedTold, and the
            // handler is not called again.
            EXPECT_EQ(errorNumber(write), DbError::MovedTold);
            EXPECT_EQ(told, 1);
            // write does not roll back by itself, so the layer must have left no transaction open
            // after the refusals.
            EXPECT_FALSE(db.inTransaction());
            // Without the handler the number says what happened.
            db.setTroubleHandlers({});
            // MovedTold means that the handler has spoken. With no handler set, the caller gets
            // CatalogMoved and can give the message itself.
            EXPECT_EQ(errorNumber(write), DbError::CatalogMoved);
            db.close();
            // Nothing changed in either file, and no journal was left beside the path.
            for (const QString& name : {file, path(QStringLiteral("away.tnwc"))}) {
                if (!QFile::exists(name))
                    continue;
                Database check = Database::open(name, OpenMode::ReadOnly);
                EXPECT_EQ(check.lookup(QStringLiteral("SELECT FolderName FROM CDs")).toString(),
                          QStringLiteral("Disk"));
            }
            EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
        }
    }
}

TEST_F(CatalogFile, AFailedTransactionLeavesTheFileExactlyAsBefore)
{
    const QString file = filledCatalog(QStringLiteral("cat.tnwc"), 500);
    const QByteArray before = TestCatalog::bytes(file);
    {
        Database db = Database::open(file, OpenMode::ReadWrite);
        Workspace ws(db);
        const qint32 n = errorNumber([&] {
            ws.BeginTrans();
            db.execute(QStringLiteral("INSERT INTO CDs (IDCD, FolderName) VALUES (2, 'Second')"));
            db.execute(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (2, 2, '/')"));
            db.execute(QStringLiteral("UPDATE Elements SET ElementSize = ElementSize + 1"));
            // The catalog has keys 1000000 to 1000499. This removes the first hundred, and 1000200
            // is still there for the insert below to collide with.
            db.execute(QStringLiteral("DELETE FROM Elements WHERE ID < 1000100"));
            // The last statement fails: this key is taken.
            db.execute(QStringLiteral("INSERT INTO Elements (ID, IDPATH) VALUES (1000200, 2)"));
            ws.CommitTrans();
        });
        EXPECT_TRUE(DbError::isSqlite(n));
        // The layer's number holds SQLite's extended code, which tells a taken primary key from
        // other constraints.
        EXPECT_EQ(DbError::sqliteCode(n), SQLITE_CONSTRAINT_PRIMARYKEY);
        // The failed statement leaves the transaction open with the earlier changes in it, so it
        // must be ended here; without one, Rollback would raise an error.
        ws.Rollback();
        // The guard does the same for an error of any kind.
        EXPECT_THROW(
            {
                Transaction t(ws);
                db.execute(QStringLiteral("DELETE FROM Elements"));
                throw std::runtime_error("stop");
            },
            std::runtime_error);
        EXPECT_FALSE(ws.inTransaction());
    }
    EXPECT_EQ(TestCatalog::bytes(file), before);
}

TEST_F(CatalogFile, TransactionsAreNeverNestedNorEndedWithoutABeginning)
{
    Database db = TestCatalog::create(path(QStringLiteral("cat.tnwc")));
    Workspace ws(db);
    // Ending what was not begun is an error in both forms, and a mistake in the caller's order of
    // calls comes to light.
    EXPECT_EQ(errorNumber([&] { ws.CommitTrans(); }), DbError::NoTransaction);
    EXPECT_EQ(errorNumber([&] { ws.Rollback(); }), DbError::NoTransaction);
    ws.BeginTrans();
    EXPECT_EQ(errorNumber([&] { ws.BeginTrans(); }), DbError::NestedTransaction);
    // The refused second beginning must not harm the first transaction: it is still running, takes
    // the insert and commits it.
    EXPECT_TRUE(ws.inTransaction());
    db.execute(QStringLiteral("INSERT INTO CDs (IDCD) VALUES (7)"));
    ws.CommitTrans();
    EXPECT_FALSE(ws.inTransaction());
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT IDCD FROM CDs")).toInt(), 7);
}

TEST_F(CatalogFile, AWriteUnitIsATransactionOfItsOwnOrAPartOfTheRunningOne)
{
    Database db = TestCatalog::create(path(QStringLiteral("cat.tnwc")));
    Workspace ws(db);
    // The keys as one text in ascending order, such as "1 3 4". It reads through the same
    // connection and so sees rows not yet committed.
    const auto disks = [&] {
        QStringList ids;
        for (Statement s = db.prepare(QStringLiteral("SELECT IDCD FROM CDs ORDER BY IDCD")); s.step();)
            ids << QString::number(s.columnInt(0));
        return ids.join(u' ');
    };
    const auto insert = [&](int id) { db.execute(QStringLiteral("INSERT INTO CDs (IDCD) VALUES (?)"), {id}); };

    // Alone: committed, or rolled back when it is left without a commit.
    {
        // With no transaction running, the unit starts one, and commit ends it.
        WriteUnit unit(ws);
        EXPECT_TRUE(ws.inTransaction());
        insert(1);
        unit.commit();
    }
    EXPECT_FALSE(ws.inTransaction());
    {
        // No commit before the end of the block, so the destructor rolls back and 2 does not
        // appear in the list.
        WriteUnit unit(ws);
        insert(2);
    }
    EXPECT_FALSE(ws.inTransaction());
    EXPECT_EQ(disks(), QStringLiteral("1"));

    // Inside a running transaction: a unit that fails takes only its own rows with it, the one
    // that succeeded stays until the transaction decides.
    ws.BeginTrans();
    insert(3);
    {
        // A unit inside a transaction commits only into that transaction: row 4 is kept for now,
        // but the Rollback below removes it together with 3.
        WriteUnit unit(ws);
        insert(4);
        unit.commit();
    }
    {
        // Row 5 is undone on its own when this unit is left, while 3 and 4 stay and the outer
        // transaction goes on.
        WriteUnit unit(ws);
        insert(5);
    }
    EXPECT_TRUE(ws.inTransaction());
    EXPECT_EQ(disks(), QStringLiteral("1 3 4"));
    ws.Rollback();
    EXPECT_EQ(disks(), QStringLiteral("1"));
    // The same nesting with a commit at the end: row 6 becomes permanent through CommitTrans, not
    // through the unit's own commit.
    ws.BeginTrans();
    {
        WriteUnit unit(ws);
        insert(6);
        unit.commit();
    }
    ws.CommitTrans();
    EXPECT_EQ(disks(), QStringLiteral("1 6"));
}

TEST_F(CatalogFile, StatementsBindAndReadTheStoredForms)
{
    Database db = TestCatalog::create(path(QStringLiteral("cat.tnwc")));
    const QDateTime written(QDate(2021, 3, 14), QTime(15, 9, 26));
    Statement ins = db.prepare(
        QStringLiteral("INSERT INTO CDs (IDCD, IsAudio, IsFolder, LastWriteTime, Label, FolderName, SN, TotalSize) "
                       "VALUES (:id, :audio, :folder, :time, :label, :name, :sn, :size)"));
    ins.bind(":id", 1).bind(":audio", true).bind(":folder", false).bind(":time", written);
    // An empty QVariant is stored as Null, a null QString as empty text. The reads of columns 3
    // and 4 below tell the two apart.
    ins.bind(":label", QVariant()).bind(":name", QString()).bind(":sn", QStringLiteral("ÄÖ-12")).bind(":size", 1.5e12);
    EXPECT_EQ(ins.exec(), 1);
    // A misspelt parameter is an error and not ignored, as the column would otherwise silently
    // stay Null.
    EXPECT_EQ(errorNumber([&] { ins.bind(":nosuch", 1); }), DbError::ItemNotFound);

    Statement sel = db.prepare(
        QStringLiteral("SELECT IsAudio, IsFolder, LastWriteTime, Label, FolderName, SN, TotalSize, IDB FROM CDs"));
    ASSERT_TRUE(sel.step());
    // True is stored as -1 and false as 0, so SQL that compares a flag with 1 would find nothing.
    EXPECT_EQ(sel.columnInt64(0), -1);
    EXPECT_TRUE(sel.columnBool(0));
    EXPECT_EQ(sel.columnValue(1), QVariant(qint64(0)));
    EXPECT_EQ(sel.columnDate(2), written);
    // Dates are stored as a count of days with the time as a fraction: 2021-03-14 is day 44269,
    // and 15:09:26 is 54566 of 86400 seconds, about 0.6316.
    EXPECT_DOUBLE_EQ(sel.columnDouble(2), 44269.0 + (15 * 3600 + 9 * 60 + 26) / 86400.0);
    EXPECT_TRUE(sel.columnIsNull(3));
    EXPECT_TRUE(sel.columnValue(3).isNull());
    // A Null in a date column reads as an invalid QDateTime, so callers can test it without asking
    // for Null first.
    EXPECT_FALSE(sel.columnDate(3).isValid());
    EXPECT_EQ(sel.columnValue(4), QVariant(QString())); // an empty text, not Null
    EXPECT_FALSE(sel.columnIsNull(4));
    EXPECT_EQ(sel.columnText(5), QStringLiteral("ÄÖ-12"));
    EXPECT_DOUBLE_EQ(sel.columnDouble(6), 1.5e12);
    // Column names are found without regard to case, unlike the schema probes, which compare names
    // exactly. An unknown name gives -1 and no error.
    EXPECT_EQ(sel.columnIndex(u"sn"), 5);
    EXPECT_EQ(sel.columnIndex(u"nosuch"), -1);
    EXPECT_FALSE(sel.step());
    // Comparisons of text ignore case.
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT count(*) FROM CDs WHERE SN = ?"), {QStringLiteral("äö-12")}).toInt(),
              0); // NOCASE folds ASCII letters only
    // LIKE folds the case of umlauts too, so the value that the equality above misses is found
    // here.
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT count(*) FROM CDs WHERE SN LIKE ?"), {QStringLiteral("äö-12")}).toInt(),
              1);
}

TEST_F(CatalogFile, OneCallRunsOneStatement)
{
    Database db = TestCatalog::create(path(QStringLiteral("cat.tnwc")));
    // Two statements in one call are refused, and the table is still there: the DROP did not run.
    EXPECT_EQ(errorNumber([&] { db.execute(QStringLiteral("DELETE FROM CDs; DROP TABLE CDs")); }),
              DbError::MultipleStatements);
    EXPECT_TRUE(db.tableExists(u"CDs"));
    // A closing semicolon and white space do not count as a second statement.
    EXPECT_NO_THROW(db.execute(QStringLiteral("DELETE FROM CDs;  \n")));
    EXPECT_TRUE(DbError::isSqlite(errorNumber([&] { db.execute(QStringLiteral("SELEKT 1")); })));
    // A Database made without open or create has no connection, and using it raises a number of
    // its own.
    Database closed;
    EXPECT_EQ(errorNumber([&] { closed.execute(QStringLiteral("SELECT 1")); }), DbError::ObjectClosed);
}

TEST_F(CatalogFile, SchemaProbesCompareNamesExactly)
{
    Database db = TestCatalog::create(path(QStringLiteral("cat.tnwc")));
    EXPECT_TRUE(db.tableExists(u"CDs"));
    // SQLite itself would find the table under this spelling. The probe is stricter, so code that
    // asks it must use the exact name.
    EXPECT_FALSE(db.tableExists(u"cds"));
    EXPECT_FALSE(db.tableExists(u"NewDisk")); // a stored query, not a table
    EXPECT_TRUE(db.fieldExists(u"Paths", u"IsArchive"));
    EXPECT_FALSE(db.fieldExists(u"Paths", u"isarchive"));
    // The table's name has to match exactly as well as the field's.
    EXPECT_FALSE(db.fieldExists(u"paths", u"IsArchive"));
    EXPECT_FALSE(db.fieldExists(u"Nosuch", u"ID"));
    EXPECT_TRUE(db.indexExists(u"Elements_Index3"));
    EXPECT_FALSE(db.indexExists(u"elements_index3"));
    EXPECT_TRUE(db.queryExists(u"NewDisk"));
    EXPECT_TRUE(db.queryExists(u"OldDisk"));
    EXPECT_FALSE(db.queryExists(u"newdisk"));
    // Tables and stored queries are kept apart in both directions: a table is not reported as a
    // query either.
    EXPECT_FALSE(db.queryExists(u"CDs"));
}

TEST_F(CatalogFile, ASchemaChangeAddsAFieldAtTheEndOfItsTable)
{
    Database db = TestCatalog::create(path(QStringLiteral("cat.tnwc")));
    // The 10 is the greatest length, and the false after it refuses empty text, as the inserts
    // below show.
    db.addField(QStringLiteral("Paths"), FieldDef{QStringLiteral("Note"), JetType::Text, 10, false, {}, false});
    EXPECT_TRUE(db.fieldExists(u"Paths", u"Note"));
    // Ordered from the last column down, and lookup takes the first row, so this is the name of
    // the last field.
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT name FROM pragma_table_info('Paths') ORDER BY cid DESC")).toString(),
              QStringLiteral("Note"));
    // Both refused inserts use key 1 and leave no row, so the third can take the same key. Exactly
    // ten characters are accepted and eleven are not.
    EXPECT_TRUE(DbError::isSqlite(
        errorNumber([&] { db.execute(QStringLiteral("INSERT INTO Paths (IDPATH, Note) VALUES (1, '')")); })));
    EXPECT_TRUE(DbError::isSqlite(errorNumber(
        [&] { db.execute(QStringLiteral("INSERT INTO Paths (IDPATH, Note) VALUES (1, '12345678901')")); })));
    db.execute(QStringLiteral("INSERT INTO Paths (IDPATH, Note) VALUES (1, '1234567890')"));
    db.createIndex(QStringLiteral("Paths"), IndexDef{QStringLiteral("Paths_Note"), QStringLiteral("Note"), false});
    EXPECT_TRUE(db.indexExists(u"Paths_Note"));
}

TEST_F(CatalogFile, AFieldTakesANewDefinitionWithItsRowsIndexesAndStoredQueries)
{
    Database db = TestCatalog::create(path(QStringLiteral("cat.tnwc")));
    fill(db, 3);
    // The path has seven characters, which fits a field of ten but not the field of five that is
    // tried first.
    db.execute(QStringLiteral("UPDATE Paths SET Path = '/Music/' WHERE IDPATH = 1"));
    // All field names in their order as one text, so a field that is lost, renamed or moved shows
    // up in a single comparison.
    const QString fieldsSql = QStringLiteral("SELECT group_concat(name, ',') FROM pragma_table_info('Paths')");
    const QString fields = db.lookup(fieldsSql).toString();
    const FieldDef shortPath{QStringLiteral("Path"), JetType::Text, 10, true, {}, false};
    Workspace ws(db);

    // A row that the new definition refuses fails it, and the caller's rollback keeps the table.
    ws.BeginTrans();
    EXPECT_TRUE(DbError::isSqlite(errorNumber([&] {
        db.alterField(QStringLiteral("Paths"), {QStringLiteral("Path"), JetType::Text, 5, true, {}, false});
    })));
    ws.Rollback();
    EXPECT_EQ(db.lookup(fieldsSql).toString(), fields);

    ws.BeginTrans();
    db.alterField(QStringLiteral("Paths"), shortPath);
    ws.CommitTrans();
    EXPECT_EQ(db.lookup(fieldsSql).toString(), fields);
    // Key and text are joined to check both at once: the row kept its disk and its path.
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT IDCD || Path FROM Paths")).toString(), QStringLiteral("1/Music/"));
    // What hangs on the table has to survive the change: its index, the stored query, which still
    // counts one disk, and the three entries that refer to the path. No Paths_Rebuilt table may
    // remain.
    EXPECT_TRUE(db.indexExists(u"Paths_Index2"));
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT count(*) FROM NewDisk")).toInt(), 1);
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT count(*) FROM Elements")).toInt(), 3);
    EXPECT_FALSE(db.tableExists(u"Paths_Rebuilt"));
    // The new definition holds: the empty text is taken, an eleventh character is not.
    db.execute(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (2, 1, '')"));
    EXPECT_TRUE(DbError::isSqlite(errorNumber(
        [&] { db.execute(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (3, 1, '12345678901')")); })));
    // The key stays the key.
    EXPECT_EQ(errorNumber([&] { db.execute(QStringLiteral("INSERT INTO Paths (IDPATH, Path) VALUES (2, 'x')")); }),
              DbError::SqliteFirst + SQLITE_CONSTRAINT_PRIMARYKEY);

    // An unknown field and an unknown table give the same number, and both are checked with a
    // definition that is valid in itself.
    EXPECT_EQ(errorNumber([&] {
                  db.alterField(QStringLiteral("Paths"), {QStringLiteral("Nosuch"), JetType::Long, 0, true, {}, false});
              }),
              DbError::ItemNotFound);
    EXPECT_EQ(errorNumber([&] { db.alterField(QStringLiteral("Nosuch"), shortPath); }), DbError::ItemNotFound);
}

TEST(ColumnDefinitions, SplitAtTheCommasOutsideQuotesAndParentheses)
{
    // The commas in the quoted names, in the CHECK and in the default text must not split, nor may
    // the lone parenthesis inside 'p, (q' count as open. A doubled quote stays part of its name,
    // and the white space around each definition is dropped.
    EXPECT_EQ(Database::columnDefinitions(QStringLiteral(
                  "CREATE TABLE \"T\" (\n    \"a, b\" INTEGER CONSTRAINT \"T.a: x, y\" CHECK (\"a, b\" IN (-1, 0)),\n"
                  "    [c] TEXT DEFAULT 'p, (q'\n, \"d\"\"e\" REAL)")),
              (QStringList{QStringLiteral("\"a, b\" INTEGER CONSTRAINT \"T.a: x, y\" CHECK (\"a, b\" IN (-1, 0))"),
                           QStringLiteral("[c] TEXT DEFAULT 'p, (q'"), QStringLiteral("\"d\"\"e\" REAL")}));
}

TEST_F(CatalogFile, AStoredQueryGetsNewSqlInTheCallersTransaction)
{
    Database db = TestCatalog::create(path(QStringLiteral("cat.tnwc")));
    fill(db, 3);
    // The text uses bracketed names and the engine's Right and Len, so it runs only if the layer's
    // functions are there for stored queries too.
    const QString newDisk = QStringLiteral(
        "SELECT Paths.IDCD, [Right]([Path],Len([Path])-1) AS Pa, Elements.ElementName, Elements.RealName, Elements.ID "
        "FROM Paths INNER JOIN Elements ON Paths.IDPATH = Elements.IDPATH WHERE Paths.IDCD=1");
    Workspace ws(db);
    ws.BeginTrans();
    db.setQuerySql(QStringLiteral("NewDisk"), newDisk);
    // fill stores the path '/', so Len minus 1 is 0 and Right gives empty text. Each of the three
    // entries therefore has an empty Pa.
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT count(*) FROM NewDisk WHERE Pa = ''")).toInt(), 3);
    ws.Rollback();
    EXPECT_TRUE(db.queryExists(u"NewDisk"));
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT count(*) FROM NewDisk")).toInt(), 1); // SELECT * FROM CDs again
    EXPECT_EQ(errorNumber([&] { db.setQuerySql(QStringLiteral("Nosuch"), newDisk); }), DbError::ItemNotFound);
}

TEST_F(CatalogFile, CompactionWritesACompleteCopyAndNeverOverwrites)
{
    const QString file = filledCatalog(QStringLiteral("cat.tnwc"), 5000);
    {
        Database db = Database::open(file, OpenMode::ReadWrite);
        // Keys 1000000 to 1004999 lose all but every tenth, which leaves 500 rows. SQLite keeps
        // the freed pages in the file, and this gives the compaction something to save.
        db.execute(QStringLiteral("DELETE FROM Elements WHERE ID % 10 <> 0"));
    }
    const QString copy = path(QStringLiteral("cat_Temp.tnwc"));
    Database::CompactDatabase(file, copy);
    EXPECT_LT(QFileInfo(copy).size(), QFileInfo(file).size());
    Database compacted = Database::open(copy, OpenMode::ReadWrite);
    EXPECT_EQ(compacted.lookup(QStringLiteral("SELECT count(*) FROM Elements")).toInt(), 500);
    // The stored queries must come along, not just the tables and their rows.
    EXPECT_TRUE(compacted.queryExists(u"OldDisk"));
    compacted.close();

    const QString taken = write(QStringLiteral("taken.tnwc"), "keep me");
    // The target is refused when it exists, whatever it holds, so a caller must choose a free name
    // or remove the old file first.
    EXPECT_EQ(errorNumber([&] { Database::CompactDatabase(file, taken); }), DbError::FileExists);
    EXPECT_EQ(TestCatalog::bytes(taken), QByteArray("keep me"));
    const QString nowhere = path(QStringLiteral("no/such/folder/c.tnwc"));
    // Any error will do for a missing folder; what matters is that the call fails and leaves no
    // file.
    EXPECT_NE(errorNumber([&] { Database::CompactDatabase(file, nowhere); }), 0);
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST_F(CatalogFile, TheEngineFunctionsKeepTheirMeaning)
{
    Database db = TestCatalog::create(path(QStringLiteral("cat.tnwc")));
    // Now() and Date() read this clock, so with a fixed time their results can be compared with
    // constants.
    Clock::setFixed(QDateTime(QDate(2022, 5, 6), QTime(7, 8, 9)));
    struct Case {
        const char* sql;
        QVariant value;
    };
    // Lengths count characters and not bytes, and a number is measured as text: 12.5 has 4. Left
    // and Right stand in brackets or quotes because they are keywords of SQL joins. LIKE takes *
    // and ? as wildcards. For Now(), 7:08:09 is 25689 seconds of day 44687.
    const Case cases[] = {
        {"SELECT Len('äbc')", qint64(3)},
        {"SELECT Len(NULL)", QVariant()},
        {"SELECT Len(12.5)", qint64(4)},
        {"SELECT [Left]('äbcd', 2)", QStringLiteral("äb")},
        {"SELECT [Left]('abc', 10)", QStringLiteral("abc")},
        {"SELECT [Right]('äbcd', 3)", QStringLiteral("bcd")},
        {"SELECT \"Right\"('/a/b/', Len('/a/b/') - 1)", QStringLiteral("a/b/")},
        {"SELECT [Right]('abc', 0)", QStringLiteral("")},
        {"SELECT Mid('äbcd', 2)", QStringLiteral("bcd")},
        {"SELECT Mid('äbcd', 1, 2)", QStringLiteral("äb")},
        {"SELECT Mid('abc', 5)", QStringLiteral("")},
        {"SELECT [Right](NULL, 2)", QVariant()},
        {"SELECT 'Song.MP3' LIKE '*.mp3'", qint64(1)},
        {"SELECT 'Song.MP3' Like '*.mp?'", qint64(1)},
        {"SELECT 'abc' LIKE 'a%'", qint64(0)}, // "%" is an ordinary character
        {"SELECT NULL LIKE '*'", QVariant()},
        {"SELECT 'x' LIKE NULL", QVariant()},
        {"SELECT IIf(Len('E:\\Photos')>3,'FOLDER','FIXED')", QStringLiteral("FOLDER")},
        {"SELECT Now()", 44687.0 + (7 * 3600 + 8 * 60 + 9) / 86400.0},
        {"SELECT Date()", 44687.0},
    };
    for (const Case& c : cases) {
        const QVariant v = db.lookup(QString::fromUtf8(c.sql));
        // Null is compared first, because several functions must return Null for a Null argument,
        // and empty text is a different result.
        EXPECT_EQ(v.isNull(), c.value.isNull()) << c.sql;
        if (c.value.typeId() == QMetaType::Double) {
            EXPECT_DOUBLE_EQ(v.toDouble(), c.value.toDouble()) << c.sql;
        } else if (!c.value.isNull()) {
            EXPECT_EQ(v, c.value) << c.sql << " gave " << v.toString().toStdString();
        }
    }
    // The real time returns before the failures are tried; the clock is shared by the whole
    // process.
    Clock::setFixed({});

    struct Failure {
        const char* sql;
        qint32 number;
    };
    // A bracket without its end is a bad pattern, not a mere mismatch. Positions in Mid start at
    // 1, so 0 is refused, and so are a negative length and an ESCAPE clause.
    const Failure failures[] = {
        {"SELECT 'a' LIKE 'a[bc'", DbError::InvalidPattern},
        {"SELECT [Left]('abc', -1)", DbError::InvalidArgument},
        {"SELECT Mid('abc', 0)", DbError::InvalidArgument},
        {"SELECT 'a' LIKE 'a' ESCAPE '!'", DbError::InvalidArgument},
    };
    for (const Failure& f : failures)
        EXPECT_EQ(errorNumber([&] { db.lookup(QString::fromUtf8(f.sql)); }), f.number) << f.sql;
    // After a function error, an ordinary error keeps its own number.
    EXPECT_TRUE(DbError::isSqlite(errorNumber([&] { db.lookup(QStringLiteral("SELECT nosuch()")); })));
}
