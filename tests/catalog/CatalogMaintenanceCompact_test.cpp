// Compacting real catalog files: the compacted copy taking the catalog's place, backups,
// a copy left by an interrupted run, and every failure leaving the old catalog whole; and
// clearing the program's catalog of every disk, with its question, its window changes, the
// compaction and the reopening.

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogConnection.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "core/DriveInfo.h"
#include "platform/DbError.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "support/ChildTest.h"
#include "support/FileAccess.h"
#include "support/ScriptedPrompts.h"
#include "support/StubMainForm.h"
#include "support/TestCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

using TestCatalog::errorNumber;

namespace {

// Answers like ScriptedPrompts; act runs when a message is shown, as if the user did
// something meanwhile.
class ActingPrompts : public ScriptedPrompts {
public:
    std::function<void(const Prompts::Message&)> act;
    Prompts::Answer show(const Prompts::Message& message) override
    {
        // act runs before the answer is given, so what it changes is in place when the asking code
        // goes on. An empty act is skipped.
        if (act)
            act(message);
        return ScriptedPrompts::show(message);
    }
};

// The exit code of a child that could not make renames fail.
constexpr int RenamesCannotFail = 77;

// SQL takes no placeholder for a table name, so the name is joined into the text; callers pass
// literals.
qint64 rows(const Database& db, const char* table)
{
    return db.lookup(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)).toLongLong();
}

// Works on catalogs that are closed while CompactDB() runs on their path. catalog() builds one,
// files() shows what lies beside it afterwards, and expectReopens() proves that the result still
// is a catalog with the expected rows.
class CompactingFiles : public ::testing::Test {
protected:
    void TearDown() override
    {
        Program::Closing();
        CatalogPath.clear();
        FileReadOnly = AccessReadOnly = ReadOnlyMode = ArchivesSupported = false;
        ErrorHandling::resetState();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // A closed catalog at path(name) with disks of entries each; with freed, all but the first
    // disk are deleted again, which leaves free pages in the file.
    QString catalog(const QString& name, int disks, int entries, bool freed)
    {
        // CatalogPath stays on the new file, which expectReopens() later relies on.
        CatalogPath = path(name);
        EXPECT_TRUE(CatalogConnection::LoginCnn(false));
        TestCatalog::addDisks(CatalogDatabase, 1, disks, entries);
        if (freed) {
            // addDisks() gives each disk one path, so path 1 holds the first disk's entries. With
            // 3 disks of 2000 entries, 4000 of the 6000 elements go.
            CatalogDatabase.execute(QStringLiteral("DELETE FROM Elements WHERE IDPATH > 1"));
            CatalogDatabase.execute(QStringLiteral("DELETE FROM Paths WHERE IDCD > 1"));
            CatalogDatabase.execute(QStringLiteral("DELETE FROM CDs WHERE IDCD > 1"));
        }
        Program::Closing();
        return CatalogPath;
    }

    QString writeFile(const QString& name, const QByteArray& content) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }

    // Hidden files are listed too, because work files start with a dot and would go unnoticed
    // otherwise. Folders are left out.
    QStringList files(const QString& folder = {}) const
    {
        return QDir(folder.isEmpty() ? dir.path() : folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The catalog opens as the program's catalog again, without creating anything.
    static void expectReopens(qint64 disks, qint64 elements)
    {
        // The second argument forbids creating, so a lost file fails here instead of coming back
        // as an empty catalog.
        ASSERT_TRUE(CatalogConnection::LoginCnn(false, true));
        EXPECT_EQ(rows(CatalogDatabase, "CDs"), disks);
        EXPECT_EQ(rows(CatalogDatabase, "Elements"), elements);
        EXPECT_EQ(rows(CatalogDatabase, "Categories"), 7);
        // Closed again, so that a test can go on comparing bytes or compacting the same file.
        Program::Closing();
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(CompactingFiles, TheCompactedCopyTakesTheCatalogsPlaceWithEveryRow)
{
    const QString file = catalog(QStringLiteral("films.tnwc"), 3, 2000, true);
    const qint64 before = QFileInfo(file).size();
    ASSERT_TRUE(
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
    // Read back instead of reusing the set value, since Qt may report more flags than were given.
    const QFile::Permissions shared = QFile::permissions(file);

    EXPECT_TRUE(CatalogMaintenance::CompactDB(file, false, false));
    EXPECT_TRUE(prompts.shown().empty());
    // Two of three disks were deleted, so about a third of the rows remain; two thirds of the old
    // size is a generous limit.
    EXPECT_LT(QFileInfo(file).size(), before * 2 / 3);
    EXPECT_EQ(QFile::permissions(file), shared);
    // Neither the temporary copy nor a backup is left beside it.
    EXPECT_EQ(files(), QStringList{QStringLiteral("films.tnwc")});
    // Nor the mark that the work file carried.
    EXPECT_LT(::getxattr(QFile::encodeName(file).constData(), "user.tarnwick.work", nullptr, 0), 0);
    expectReopens(1, 2000);
}

TEST_F(CompactingFiles, AnotherProgramWritingIsWaitedForAndItsWriteKeptOrTheCompactionGivenUp)
{
    const QString file = catalog(QStringLiteral("films.tnwc"), 3, 200, false);
    // A short wait for the other writer's lock brings the message soon. The setting is static, so
    // it goes back to 0 at the end.
    Database::setDefaultBusyTimeout(100);
    const struct {
        const char* what;
        Prompts::Answer answer;
        bool compacted;
    } cases[] = {
        {"given up", Prompts::Answer::Cancel, false},
        {"waited for until it has written", Prompts::Answer::Retry, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        const QByteArray before = TestCatalog::bytes(file);
        // The other program is deleting a disk.
        TestCatalog::whileAnotherProgramWrites(
            file, QStringLiteral("DELETE FROM CDs WHERE IDCD = 3"), prompts, c.answer, [&] {
                // Cancel gives the compaction up and returns false; Retry goes on once the other
                // write is done and returns true.
                EXPECT_EQ(CatalogMaintenance::CompactDB(file, false, false), c.compacted);
                if (!c.compacted) {
                    // Compared while still inside the helper's call, so a compaction that was
                    // given up must not have touched the file at all.
                    EXPECT_EQ(TestCatalog::bytes(file), before);
                }
            });
        // One message in both cases: after Retry the catalog is free and the question does not
        // come again.
        EXPECT_EQ(prompts.texts(), QStringList{lngCatalogInUse});
        // The other program's deletion is in the file, compacted or not.
        EXPECT_EQ(files(), QStringList{QStringLiteral("films.tnwc")});
        // The other program deleted one row of CDs and nothing else, so 2 disks remain but all 3 ×
        // 200 elements.
        expectReopens(2, 600);
        // Puts disk 3 back for the next case, which deletes it again. An empty string means that
        // the statement ran.
        EXPECT_EQ(TestCatalog::plainExecute(
                      file, QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX) VALUES (3, 'Disk 3', 1, 1)")),
                  QString());
    }
    Database::setDefaultBusyTimeout(0);
}

TEST_F(CompactingFiles, ABackupGoesToTheFirstFreeNameOrOverTheOldOne)
{
    struct Case {
        const char* what;
        bool eraseOld;
        QStringList existing;
        QString backup;
    };
    const QStringList two = {QStringLiteral("films_Backup(1).tnwc"), QStringLiteral("films_Backup.tnwc")};
    const Case cases[] = {
        {"no backup yet", false, {}, QStringLiteral("films_Backup.tnwc")},
        {"two backups kept", false, two, QStringLiteral("films_Backup(2).tnwc")},
        {"the old backup replaced", true, two, QStringLiteral("films_Backup.tnwc")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a folder of its own (case1, case2, case3), so the backups of one do not
        // count as existing in the next.
        const QString folder = QStringLiteral("case%1").arg(++n);
        ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
        const QString file = catalog(folder + QStringLiteral("/films.tnwc"), 2, 300, true);
        // Each old backup holds its own file name, so the comparison below shows whether it was
        // overwritten or swapped.
        for (const QString& old : c.existing)
            writeFile(folder + u'/' + old, old.toUtf8());
        const QByteArray original = TestCatalog::bytes(file);

        // With films_Backup and films_Backup(1) taken, keeping old backups leads to
        // films_Backup(2). Erasing the old one writes over films_Backup and leaves films_Backup(1)
        // alone.
        EXPECT_TRUE(CatalogMaintenance::CompactDB(file, true, c.eraseOld));
        // The backup equals the catalog as it was before the compaction, with its free pages, byte
        // for byte.
        EXPECT_EQ(TestCatalog::bytes(path(folder + u'/' + c.backup)), original);
        QStringList expected = c.existing;
        // A replaced backup is in the list already and must not be expected twice.
        if (!expected.contains(c.backup))
            expected << c.backup;
        expected << QStringLiteral("films.tnwc");
        expected.sort();
        EXPECT_EQ(files(path(folder)), expected);
        for (const QString& old : c.existing) {
            if (old != c.backup) {
                EXPECT_EQ(TestCatalog::bytes(path(folder + u'/' + old)), old.toUtf8()) << old.toStdString();
            }
        }
        expectReopens(1, 300);
    }
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(CompactingFiles, AFileAtTheCopysNameThatTheProgramDidNotMakeStays)
{
    // A catalog whose name has no "tnwc" ending keeps its own ending for the files beside it.
    const QString file = catalog(QStringLiteral("old.films.cat"), 1, 50, false);
    const QByteArray users("the user's own, or half a compacted catalog of another program");
    writeFile(QStringLiteral("old.films_Temp.cat"), users);

    // A foreign file at the copy's name is no reason to fail: the compaction succeeds and leaves
    // that file in place, neither overwritten nor cleared away as a leftover.
    EXPECT_TRUE(CatalogMaintenance::CompactDB(file, false, false));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(files(), (QStringList{QStringLiteral("old.films.cat"), QStringLiteral("old.films_Temp.cat")}));
    EXPECT_EQ(TestCatalog::bytes(path(QStringLiteral("old.films_Temp.cat"))), users);
    expectReopens(1, 50);
}

TEST_F(CompactingFiles, AFileThatIsNotACatalogIsLeftAsItWas)
{
    const QString files_[] = {
        writeFile(QStringLiteral("notes.tnwc"), QByteArray("Not a catalog, a line of text.\n").repeated(40)),
        writeFile(QStringLiteral("empty.tnwc"), QByteArray()),
    };
    for (const QString& file : files_) {
        SCOPED_TRACE(file.toStdString());
        prompts.clear();
        // The bytes are taken before the call, because SQLite accepts an empty file as an empty
        // database: without a refusal the file could come out changed.
        const QByteArray before = TestCatalog::bytes(file);
        EXPECT_FALSE(CatalogMaintenance::CompactDB(file, false, false));
        EXPECT_EQ(prompts.texts(), QStringList{lngNotADatabaseFile + QStringLiteral("\r\n") + file});
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.shown()[0].icon, Prompts::Icon::Critical);
        EXPECT_EQ(TestCatalog::bytes(file), before);
    }
    // Two files in, two files out: a refused compaction leaves no copy behind.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("empty.tnwc"), QStringLiteral("notes.tnwc")}));
}

TEST_F(CompactingFiles, AFolderThatCannotBeWrittenLeavesTheCatalogWhole)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    const QString file = catalog(QStringLiteral("locked/films.tnwc"), 2, 300, true);
    const QByteArray before = TestCatalog::bytes(file);
    const QString folder = path(QStringLiteral("locked"));
    // The catalog itself stays writable. It is the folder that takes no new file, so neither a
    // copy nor a backup can be made beside it.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    for (const bool backup : {false, true}) {
        SCOPED_TRACE(backup ? "with a backup" : "without a backup");
        prompts.clear();
        // Made anew in each pass and gone at its end, so the folder is put back to writable
        // outside its effect.
        FileModesApply modes;
        if (!modes.ok())
            GTEST_SKIP() << "running as root without the right to drop the file-mode overrides";
        EXPECT_FALSE(CatalogMaintenance::CompactDB(file, backup, false));
        EXPECT_EQ(prompts.texts(), QStringList{lngAccessDenied});
    }
    // Needed for the temporary folder to delete its content at the end.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(TestCatalog::bytes(file), before);
    EXPECT_EQ(files(folder), QStringList{QStringLiteral("films.tnwc")});
}

TEST_F(CompactingFiles, ADiskWithoutRoomForTheCopyGivesTheSpaceMessage)
{
    const QString folder = path(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ScratchMount mount(folder, 1024 * 1024);
    if (!mount.available())
        GTEST_SKIP() << "mounting a small file system needs root and the right to mount";
    // Nothing is deleted from this catalog, so its compacted copy needs about as much room as the
    // catalog itself.
    const QString file = catalog(QStringLiteral("small/films.tnwc"), 1, 2000, false);
    const QByteArray before = TestCatalog::bytes(file);
    // Makes sure that the copy, at more than 128 KiB, cannot fit into the 64 KiB that are freed
    // below.
    ASSERT_GT(before.size(), 128 * 1024);

    // What is left of the disk holds less than the compacted copy.
    QFile filler(folder + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    // Fills the disk in blocks of 4096 bytes until one fails. The flush matters: write() may just
    // fill a buffer and report success on a full disk.
    while (filler.write(QByteArray(4096, 'x')) == 4096 && filler.flush()) { }
    filler.close();
    // Gives 64 KiB back, enough to begin a copy but not to finish it.
    ASSERT_TRUE(filler.resize(filler.size() - 64 * 1024));

    CatalogPath = file;
    EXPECT_FALSE(CatalogMaintenance::CompactDB(file, false, false));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(prompts.texts()[0],
              lngCannotCompactSpace + QStringLiteral("\rFree space: ") + DriveInfo::GetFreeSpace(file));
    EXPECT_EQ(prompts.shown()[0].icon, Prompts::Icon::Critical);
    EXPECT_EQ(TestCatalog::bytes(file), before);
    // The unfinished copy has been removed; only the catalog and the filler remain.
    EXPECT_EQ(files(folder), (QStringList{QStringLiteral("filler"), QStringLiteral("films.tnwc")}));
}

TEST_F(CompactingFiles, AReplacementThatFailsLeavesTheOldCatalogOpenable)
{
    // A child process compacts the catalog, and the rename that would put the compacted copy
    // in its place fails there.
    const QString file = catalog(QStringLiteral("films.tnwc"), 3, 500, true);
    const QByteArray before = TestCatalog::bytes(file);
    // The failing renames are arranged for a whole process, so this happens in a child and leaves
    // the parent's own file work alone.
    const int rc = ChildTest::run(QStringLiteral("CompactingChild.TheReplacementFails"), file);
    // This code tells a system that cannot arrange the failure from a child whose checks failed.
    if (rc == RenamesCannotFail)
        GTEST_SKIP() << "this system refuses the filter that makes renames fail";
    EXPECT_EQ(rc, 0);
    // The rename is the step that replaces the catalog, so until it succeeds the old file must be
    // unchanged.
    EXPECT_EQ(TestCatalog::bytes(file), before);
    EXPECT_EQ(files(), QStringList{QStringLiteral("films.tnwc")});
    expectReopens(1, 500);
}

TEST(CompactingChild, TheReplacementFails)
{
    const QString file = ChildTest::childArgument();
    // In an ordinary run of all tests no argument is given, and the test skips itself.
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as the child of CompactingFiles.AReplacementThatFailsLeavesTheOldCatalogOpenable";
    // Comes before the compaction, or its rename would succeed. _Exit leaves at once with the
    // agreed code, which the test framework would otherwise replace with its own.
    if (!failEveryRename())
        std::_Exit(RenamesCannotFail);
    ScriptedPrompts prompts;
    CatalogPath = file;
    EXPECT_FALSE(CatalogMaintenance::CompactDB(file, false, false));
    EXPECT_EQ(prompts.texts(), QStringList{lngAccessDenied});
}

// The exit code of a child that could not arrange to be killed.
constexpr int KillCannotBeArranged = 78;

// Runs in a second process: a compaction with a backup, killed the moment the backup's copy
// is complete.
TEST(CompactingChild, KilledWhenTheBackupIsCopied)
{
    const QString file = ChildTest::childArgument();
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as the child of CompactingFiles.WhatAKilledBackupLeftGoesAtTheNextOpeningOrBackup";
    // The records of the work files go to the parent's settings.
    SettingsStore::setFilePath(QFileInfo(file).path() + QStringLiteral("/settings.ini"));
    // Armed last, after the settings path is set, so that the kill meets the backup's copy.
    if (!killAtFirstFileSync())
        std::_Exit(KillCannotBeArranged);
    ScriptedPrompts prompts;
    CatalogPath = file;
    // The result is not checked, since the process should not live to see it. If it did, its exit
    // code would not be the -1 that the parent expects.
    CatalogMaintenance::CompactDB(file, true, false);
}

TEST_F(CompactingFiles, WhatAKilledBackupLeftGoesAtTheNextOpeningOrBackup)
{
    // The same settings file that the child uses, so records written there by the killed run are
    // found by the opening and the backup here.
    SettingsStore::setFilePath(path(QStringLiteral("settings.ini")));
    const QString file = catalog(QStringLiteral("films.tnwc"), 2, 300, false);
    const QByteArray original = TestCatalog::bytes(file);
    // A dot, the backup's name, another dot and exactly six letters or digits, as in
    // .films_Backup.tnwc.Ab3dE9.
    const QRegularExpression leftover(QStringLiteral("^\\.films_Backup\\.tnwc\\.[A-Za-z0-9]{6}$"));
    // The work file that a killed backup leaves: one more file, named as its copy names it.
    const auto killABackup = [&]() {
        // The leftover's ending is not known beforehand, so it is found as the one name that was
        // not in the folder before the child ran.
        const QStringList before = files();
        const int rc = ChildTest::run(QStringLiteral("CompactingChild.KilledWhenTheBackupIsCopied"), file);
        if (rc == KillCannotBeArranged)
            return false;
        // The child was killed and did not exit by itself, so there is no exit code of its own.
        EXPECT_EQ(rc, -1);
        QStringList added = files();
        added.removeIf([&](const QString& name) { return before.contains(name); });
        EXPECT_EQ(added.size(), 1) << added.join(u' ').toStdString();
        EXPECT_TRUE(leftover.match(added.value(0)).hasMatch()) << added.value(0).toStdString();
        // SQLite's header text has 15 characters and a closing zero byte. The length of 16 takes
        // that zero from the end of the literal.
        EXPECT_EQ(TestCatalog::bytes(path(added.value(0))).left(16), QByteArray("SQLite format 3", 16));
        return true;
    };
    // The skip stands here and not in the lambda, because GTEST_SKIP returns from the function
    // that contains it.
    if (!killABackup())
        GTEST_SKIP() << "this system refuses the filter that kills at a file sync";

    // Files that look like work files but that no copy of this catalog left: they all stay.
    const QByteArray start = original.left(8192);
    // Each misses one trait of a leftover: foreign content under a fitting name, five characters
    // instead of six at the end, another catalog's name, no leading dot. The last two have a
    // fitting name and start, but get a lock and another owner below.
    const QStringList lookAlikes = {
        writeFile(QStringLiteral(".films_Backup.tnwc.notes1"), "the user's own notes"),
        writeFile(QStringLiteral(".films.tnwc.Ab3dE"), start),
        writeFile(QStringLiteral(".other.tnwc.Ab3dE9"), start),
        writeFile(QStringLiteral("films_Backup.tnwc.Ab3dE9"), start),
        writeFile(QStringLiteral(".films.tnwc.Busy12"), start),
        writeFile(QStringLiteral(".films.tnwc.Owner1"), start),
    };
    // A folder and a link with fitting names, neither of which is a regular file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".films.tnwc.Dir123")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral(".films.tnwc.Busy12")), path(QStringLiteral(".films.tnwc.Link12"))));
    // A copy that runs holds its work file locked.
    const int busy = ::open(QFile::encodeName(path(QStringLiteral(".films.tnwc.Busy12"))).constData(), O_RDONLY);
    ASSERT_GE(busy, 0);
    // The lock lasts as long as this descriptor is open, so it is closed after the last check that
    // the file stays.
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    // Another user's file (only root can give one away).
    const bool othersFile =
        ::chown(QFile::encodeName(path(QStringLiteral(".films.tnwc.Owner1"))).constData(), 65534, 65534) == 0;
    QStringList staying = files();
    // Takes the killed backup's file out of the expected list. The notes match the pattern as
    // well, their ending having six characters, and are therefore kept by name.
    staying.removeIf([&](const QString& name) {
        return leftover.match(name).hasMatch() && name != QStringLiteral(".films_Backup.tnwc.notes1");
    });
    // Without root the file still belongs to this user and proves nothing about foreign files, so
    // it is left out here and in each later listing.
    if (!othersFile)
        staying.removeOne(QStringLiteral(".films.tnwc.Owner1"));

    // The next opening of the catalog removes what the killed backup left, and nothing else.
    CatalogPath = file;
    // An ordinary opening does the clearing; no compaction is needed for it.
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    Program::Closing();
    QStringList now = files();
    if (!othersFile)
        now.removeOne(QStringLiteral(".films.tnwc.Owner1"));
    EXPECT_EQ(now, staying);
    for (const QString& kept : lookAlikes) {
        // The notes have content of their own, so they are not compared with the catalog's first
        // bytes.
        if (QFileInfo(kept).fileName() != QStringLiteral(".films_Backup.tnwc.notes1")) {
            EXPECT_EQ(TestCatalog::bytes(kept), start) << kept.toStdString();
        }
    }
    // files() lists no folders, so the folder needs a check of its own.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral(".films.tnwc.Dir123"))).isDir());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral(".films.tnwc.Link12"))).isSymLink());

    // So does the next backup, also where the file system keeps no extended attributes: the
    // copy then carries its mark at its end.
    ASSERT_TRUE(killABackup());
    // With the attribute taken from every file, the leftover can be known by nothing but the mark
    // in its content.
    for (const QString& name : files())
        ::removexattr(QFile::encodeName(path(name)).constData(), "user.tarnwick.work");
    EXPECT_TRUE(CatalogMaintenance::CompactDB(file, true, false));
    // The finished backup equals the original, so no mark of the work file may remain at its end.
    EXPECT_EQ(TestCatalog::bytes(path(QStringLiteral("films_Backup.tnwc"))), original);
    now = files();
    if (!othersFile)
        now.removeOne(QStringLiteral(".films.tnwc.Owner1"));
    // The new backup is the one file that was not there before; without it the list must be as it
    // was.
    now.removeOne(QStringLiteral("films_Backup.tnwc"));
    EXPECT_EQ(now, staying);
    ::close(busy);
    EXPECT_TRUE(prompts.shown().empty());
    SettingsStore::setFilePath(QString());
}

TEST_F(CompactingFiles, AnErrorWithoutAMessageIsPassedOnWithItsArguments)
{
    const QString file = path(QStringLiteral("gone.tnwc"));
    // A missing file has no message in the compaction, so the caller gets the error itself, and
    // the report names the method with the arguments it was called with.
    EXPECT_EQ(errorNumber([&] { CatalogMaintenance::CompactDB(file, false, true); }), DbError::FileNotFound);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_FALSE(QFileInfo::exists(file));
    const QString report = ErrorHandling::ErrReportText();
    EXPECT_TRUE(report.contains(QStringLiteral("Call Stack: CatalogMaintenance.CompactDB(CompactingDBPathAndName=")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("BackupBeforeCompactDB=False, EraseOld=True)"))) << report.toStdString();
}

// --- clearing the program's catalog ---

namespace {

// The main window as clearing drives it: what it was asked, in order, and whether the catalog
// was open at that moment.
class RecordingMainWindow : public StubMainFormFrame, public MainFormDisks {
public:
    QStringList calls;
    QString caption;
    // Starts at -1, so that a call that never came is not mistaken for an emptied catalog's 0.
    qint64 disksSeenByCounters = -1;

    void setCaption(const QString& c) override { caption = c; }
    void MenuUpdate() override { record(QStringLiteral("MenuUpdate")); }
    void unloadMainForm() override { record(QStringLiteral("unloadMainForm")); }

    QString selectedDiskKey() const override { return {}; }
    QString rememberedKey() const override { return {}; }
    void clearDiskSelection() override { record(QStringLiteral("clearDiskSelection")); }
    void MenuNoBorrow() override { record(QStringLiteral("MenuNoBorrow")); }
    void removeDiskRow(const QString&) override { record(QStringLiteral("removeDiskRow")); }
    void clearDiskContents() override { record(QStringLiteral("clearDiskContents")); }
    void clearDiskList() override { record(QStringLiteral("clearDiskList")); }
    void clearDiskListAndTree() override { record(QStringLiteral("clearDiskListAndTree")); }
    void UpdateCounters() override
    {
        record(QStringLiteral("UpdateCounters"));
        // Reads the catalog at the moment of the call, so the count shows whether the counters are
        // updated after the deletion and the reopening.
        disksSeenByCounters = rows(CatalogDatabase, "CDs");
    }

private:
    // Marks a call made while no catalog is open, so one list checks both order and state:
    // "MenuUpdate (closed)" came between closing and reopening.
    void record(const QString& call) { calls << call + (DatabaseOpen ? QString() : QStringLiteral(" (closed)")); }
};

class ClearingTheCatalog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorHandling::resetState();
        CatalogPath = dir.filePath(QStringLiteral("films.tnwc"));
        ASSERT_TRUE(CatalogConnection::LoginCnn(false));
        // Gives 2 disks with 3000 entries each. With the node's row below, SearchWhere then holds
        // 3 rows, as the unchanged state expects.
        TestCatalog::addDisks(CatalogDatabase, 1, 2, 3000);
        // A scope of a category node goes too.
        CatalogDatabase.execute(QStringLiteral("INSERT INTO SearchWhere (IDCD, Path, Mode) VALUES (2, 'node', 0)"));
        IsNotConnected = false;
        // One object stands in for both interfaces, so calls through either land in the same list
        // in their real order.
        MainFormFrame::install(&window);
        MainFormDisks::install(&window);
    }
    void TearDown() override
    {
        // The window is taken out before the closing, in the reverse order of SetUp, so it is not
        // called while the fixture is being cleared.
        MainFormDisks::uninstall(&window);
        MainFormFrame::uninstall(&window);
        Program::Closing();
        CatalogPath.clear();
        IsNotConnected = false;
        FileReadOnly = AccessReadOnly = ReadOnlyMode = ArchivesSupported = false;
        ErrorHandling::resetState();
    }

    // Paths and loans are compared with the number of disks because addDisks() makes one of each
    // per disk. The three trees have fixed counts, before the clearing and after it.
    static void expectRows(qint64 disks, qint64 elements, qint64 scopes)
    {
        EXPECT_EQ(rows(CatalogDatabase, "CDs"), disks);
        EXPECT_EQ(rows(CatalogDatabase, "Paths"), disks);
        EXPECT_EQ(rows(CatalogDatabase, "Elements"), elements);
        EXPECT_EQ(rows(CatalogDatabase, "SearchWhere"), scopes);
        EXPECT_EQ(rows(CatalogDatabase, "LoanHistory"), disks);
        // The trees keep every node.
        EXPECT_EQ(rows(CatalogDatabase, "Categories"), 7);
        EXPECT_EQ(rows(CatalogDatabase, "Boxes"), 5);
        EXPECT_EQ(rows(CatalogDatabase, "Borrows"), 2);
    }

    QTemporaryDir dir;
    ActingPrompts prompts;
    RecordingMainWindow window;
};

} // namespace

TEST_F(ClearingTheCatalog, NoOrEnterAtTheQuestionChangesNothing)
{
    for (const bool pressEnter : {false, true}) {
        prompts.clear();
        // When Enter is pressed no answer is queued, so the question gives its default answer,
        // which must be No.
        if (!pressEnter)
            prompts.answerNext(Prompts::Answer::No);
        CatalogMaintenance::ClearAndCompactDB();
        ASSERT_EQ(prompts.shown().size(), 1u);
        const Prompts::Message& question = prompts.shown()[0];
        EXPECT_EQ(question.text, lngConfirmClearCatalog);
        EXPECT_EQ(question.icon, Prompts::Icon::Question);
        EXPECT_EQ(question.buttons, Prompts::Buttons::YesNo);
        EXPECT_EQ(question.defaultAnswer, Prompts::Answer::No);
    }
    // Refusing comes before the window is touched, so not even a selection is cleared.
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_TRUE(DatabaseOpen);
    expectRows(2, 6000, 3);
}

TEST_F(ClearingTheCatalog, YesDeletesEveryDiskCompactsAndReopens)
{
    const qint64 before = QFileInfo(CatalogPath).size();
    AccessReadOnly = false;
    // The second pass clears the catalog that the first one emptied: with nothing to delete, the
    // messages and window calls must be the same.
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "an empty catalog" : "a catalog with disks");
        prompts.clear();
        window.calls.clear();
        prompts.answerNext(Prompts::Answer::Yes);
        CatalogMaintenance::ClearAndCompactDB();

        EXPECT_EQ(prompts.texts(), (QStringList{lngConfirmClearCatalog, lngCatalogCleared}));
        ASSERT_EQ(prompts.shown().size(), 2u);
        EXPECT_EQ(prompts.shown()[1].icon, Prompts::Icon::Information);
        // The lists are cleared while the catalog is open, the menu is updated once while it is
        // closed, and the rest follows after the reopening, when the counters can read it.
        EXPECT_EQ(window.calls, (QStringList{QStringLiteral("clearDiskContents"), QStringLiteral("clearDiskList"),
                                             QStringLiteral("MenuUpdate (closed)"), QStringLiteral("MenuNoBorrow"),
                                             QStringLiteral("UpdateCounters")}));
        EXPECT_EQ(window.disksSeenByCounters, 0);
        ASSERT_TRUE(DatabaseOpen);
        EXPECT_FALSE(IsNotConnected);
        expectRows(0, 0, 0);
        // before is the size with 6000 elements and serves both passes, so the second checks that
        // the small file does not grow back.
        EXPECT_LT(QFileInfo(CatalogPath).size(), before / 4);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("films.tnwc")});
    }
}

TEST_F(ClearingTheCatalog, AFailedDeletionChangesNothingAndIsPassedOn)
{
    // The loans go fourth, after the elements and folders are already gone; their deletion
    // meets a failure of the engine that has no message of its own (a text it cannot read).
    CatalogDatabase.execute(QStringLiteral("CREATE TEMP TRIGGER LoanHistoryFailsDeletes BEFORE DELETE ON "
                                           "main.LoanHistory BEGIN SELECT json('the disk is full'); END"));
    prompts.answerNext(Prompts::Answer::Yes);
    // The engine's number is not fixed here; it matters just that an error reaches the caller.
    EXPECT_NE(errorNumber([] { CatalogMaintenance::ClearAndCompactDB(); }), 0);
    EXPECT_EQ(prompts.texts(), QStringList{lngConfirmClearCatalog});
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_TRUE(DatabaseOpen);
    EXPECT_FALSE(CatalogDatabase.inTransaction());
    // Elements and folders had been deleted in the same transaction, so their full counts show
    // that it was rolled back as a whole.
    expectRows(2, 6000, 3);
    const QString report = ErrorHandling::ErrReportText();
    // The error passes through both methods, and each has added its own line to the report.
    EXPECT_TRUE(report.contains(QStringLiteral("Call Stack: CatalogMaintenance.ClearDB("))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Call Stack: CatalogMaintenance.ClearAndCompactDB(")))
        << report.toStdString();
}

TEST_F(ClearingTheCatalog, ACatalogThatCannotBeReopenedEndsTheProgramAndIsNeverRecreated)
{
    // Another program writes over the file while the success message is shown.
    const QString file = CatalogPath;
    prompts.act = [file](const Prompts::Message& m) {
        // The question is shown first and also runs act; the file must stay whole until the
        // deletion has succeeded.
        if (m.text != lngCatalogCleared)
            return;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("Not a catalog any more.\n").repeated(100));
    };
    prompts.answerNext(Prompts::Answer::Yes);
    CatalogMaintenance::ClearAndCompactDB();

    // The compaction and the reopening each tell why.
    EXPECT_EQ(prompts.texts(), (QStringList{lngConfirmClearCatalog, lngCatalogCleared,
                                            lngNotADatabaseFile + QStringLiteral("\r\n") + file,
                                            lngNotADatabaseFile + QStringLiteral("\r\n") + file}));
    // With no catalog to go back to, the last thing the window is told is to unload, and by then
    // the catalog is closed.
    EXPECT_EQ(window.calls.last(), QStringLiteral("unloadMainForm (closed)"));
    EXPECT_TRUE(IsNotConnected);
    EXPECT_FALSE(DatabaseOpen);
    EXPECT_FALSE(WorkspaceOpen);
    EXPECT_EQ(window.caption, AppInfo::AppTitle);
    // The foreign content is still there in full, so neither the failed compaction nor the failed
    // reopening wrote to the file.
    EXPECT_EQ(TestCatalog::bytes(file), QByteArray("Not a catalog any more.\n").repeated(100));
}

TEST_F(ClearingTheCatalog, AnUnexpectedCompactionErrorLeavesTheProgramWithoutACatalog)
{
    // The file goes while the success message is shown: the compaction has no message for
    // that, so it passes the error on.
    const QString file = CatalogPath;
    prompts.act = [file](const Prompts::Message& m) {
        if (m.text == lngCatalogCleared) {
            ASSERT_TRUE(QFile::remove(file));
        }
    };
    prompts.answerNext(Prompts::Answer::Yes);
    // Unlike the overwritten file, a missing one brings no message from the compaction, and its
    // error comes out of the whole clearing.
    EXPECT_EQ(errorNumber([] { CatalogMaintenance::ClearAndCompactDB(); }), DbError::FileNotFound);

    // The error leaves the method early, yet the flags and the caption must already tell that no
    // catalog is open.
    EXPECT_TRUE(IsNotConnected);
    EXPECT_FALSE(DatabaseOpen);
    EXPECT_FALSE(WorkspaceOpen);
    EXPECT_EQ(window.caption, AppInfo::AppTitle);
    // Here the main window stays loaded, without a catalog, while the failed reopening in the test
    // above unloads it.
    EXPECT_FALSE(window.calls.contains(QStringLiteral("unloadMainForm (closed)")));
    // The clearing must not put an empty catalog where the file was.
    EXPECT_FALSE(QFileInfo::exists(file));
    const QString report = ErrorHandling::ErrReportText();
    EXPECT_TRUE(report.contains(QStringLiteral("Call Stack: CatalogMaintenance.ClearAndCompactDB(")))
        << report.toStdString();
}
