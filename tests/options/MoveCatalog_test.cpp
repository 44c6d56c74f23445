// Moving the program's catalog file: to another folder and onto another file system, never
// over a file, and refusals that leave the catalog open at its old path.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogConnection.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "catalog/RecentCatalogs.h"
#include "options/MoveCatalog.h"
#include "state/CatalogState.h"
#include "support/ChildTest.h"
#include "support/FileAccess.h"
#include "support/QStringPrinting.h"
#include "support/ScriptedPrompts.h"
#include "support/StubMainForm.h"
#include "support/TestCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {

class MovingTheCatalog : public ::testing::Test {
protected:
    void SetUp() override
    {
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("old")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("new")));
        CatalogPath = dir.filePath(QStringLiteral("old/films.tnwc"));
        {
            Database db = TestCatalog::create(CatalogPath);
            TestCatalog::addDisks(db, 1, 3, 20);
        }
        ASSERT_TRUE(CatalogConnection::LoginCnn(false));
        IsNotConnected = false;
        RecentCatalogs::AddToMRUList(CatalogPath, false);
    }
    void TearDown() override
    {
        Program::Closing();
        CatalogPath.clear();
        IsNotConnected = false;
        ErrorHandling::resetState();
    }
    qint64 disks() const { return CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM CDs")).toLongLong(); }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(MovingTheCatalog, TheFileMovesAndTheCatalogIsOpenAtItsNewPathFirstInTheRecentList)
{
    EXPECT_EQ(Options::MovedCatalogPath(QStringLiteral("/media/u/"), CatalogPath),
              QStringLiteral("/media/u/films.tnwc"));
    const QString old = CatalogPath;
    ASSERT_TRUE(Options::MoveDatabaseTo(dir.filePath(QStringLiteral("new")) + u'/'));
    EXPECT_EQ(CatalogPath, dir.filePath(QStringLiteral("new/films.tnwc")));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(DatabaseOpen);
    EXPECT_EQ(disks(), 3);
    EXPECT_EQ(RecentCatalogs::MRUList.value(0), CatalogPath);
    EXPECT_FALSE(RecentCatalogs::MRUList.contains(old));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(MovingTheCatalog, AFileOfTheSameNameIsNeverReplaced)
{
    const QString old = CatalogPath;
    // The catalog's own folder, and another folder that holds a file of that name.
    ASSERT_FALSE(Options::MoveDatabaseTo(dir.filePath(QStringLiteral("old"))));
    QFile other(dir.filePath(QStringLiteral("new/films.tnwc")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("someone else's");
    other.close();
    ASSERT_FALSE(Options::MoveDatabaseTo(dir.filePath(QStringLiteral("new"))));
    EXPECT_EQ(prompts.texts(), (QStringList{lngMoveTargetExists, lngMoveTargetExists}));
    EXPECT_EQ(TestCatalog::bytes(other.fileName()), QByteArray("someone else's"));
    EXPECT_EQ(CatalogPath, old);
    EXPECT_TRUE(DatabaseOpen);
    EXPECT_EQ(disks(), 3);
}

TEST_F(MovingTheCatalog, AnUnwritableFolderIsRefusedAndTheCatalogIsOpenAgainAtItsOldPath)
{
    FileModesApply modes;
    if (!modes.ok())
        GTEST_SKIP() << "file modes cannot be made to apply";
    const QString old = CatalogPath;
    const QString locked = dir.filePath(QStringLiteral("new"));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(Options::MoveDatabaseTo(locked));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(prompts.texts(), (QStringList{lngAccessDenied}));
    EXPECT_EQ(CatalogPath, old);
    EXPECT_TRUE(QFile::exists(old));
    EXPECT_TRUE(DatabaseOpen);
    EXPECT_FALSE(IsNotConnected);
    EXPECT_EQ(disks(), 3);
}

TEST_F(MovingTheCatalog, AnotherFileSystemGetsAWholeCopyAndTooLittleSpaceKeepsTheOldFile)
{
    const QString big = dir.filePath(QStringLiteral("big"));
    const QString small = dir.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(big) && QDir().mkpath(small));
    ScratchMount bigMount(big, 16 << 20);
    if (!bigMount.available())
        GTEST_SKIP() << "no file system of its own can be mounted";
    ScratchMount smallMount(small, 16 << 10);
    ASSERT_TRUE(smallMount.available());

    const QString old = CatalogPath;
    EXPECT_FALSE(Options::MoveDatabaseTo(small));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().at(0).startsWith(lngCannotMoveSpace + u'\r' + lngFreeSpacePrefix));
    EXPECT_EQ(CatalogPath, old);
    EXPECT_TRUE(QDir(small).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(disks(), 3);

    ASSERT_TRUE(Options::MoveDatabaseTo(big));
    EXPECT_EQ(CatalogPath, big + QStringLiteral("/films.tnwc"));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(QDir(big).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("films.tnwc")});
    EXPECT_EQ(disks(), 3);
    Program::Closing();
}

TEST_F(MovingTheCatalog, AnotherProgramWritingIsWaitedForAndItsWriteMovesOrTheMoveIsGivenUp)
{
    const QString old = CatalogPath;
    const QString moved = dir.filePath(QStringLiteral("new/films.tnwc"));
    Database::setDefaultBusyTimeout(100);
    const struct {
        const char* what;
        Prompts::Answer answer;
        bool moves;
    } cases[] = {
        {"given up", Prompts::Answer::Cancel, false},
        {"waited for until it has written", Prompts::Answer::Retry, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        // The other program is renaming a disk.
        TestCatalog::whileAnotherProgramWrites(
            CatalogPath, QStringLiteral("UPDATE CDs SET FolderName = 'Renamed' WHERE IDCD = 1"), prompts, c.answer,
            [&] { EXPECT_EQ(Options::MoveDatabaseTo(dir.filePath(QStringLiteral("new"))), c.moves); });
        EXPECT_EQ(prompts.texts(), QStringList{lngCatalogInUse});
        EXPECT_EQ(CatalogPath, c.moves ? moved : old);
        EXPECT_EQ(QFile::exists(old), !c.moves);
        EXPECT_TRUE(DatabaseOpen);
        EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT FolderName FROM CDs WHERE IDCD = 1")).toString(),
                  QStringLiteral("Renamed"));
        EXPECT_EQ(disks(), 3);
    }
    Database::setDefaultBusyTimeout(0);
}

TEST_F(MovingTheCatalog, ACatalogNotInUseIsMovedButNotOpened)
{
    Program::Closing();
    IsNotConnected = true;
    ASSERT_TRUE(Options::MoveDatabaseTo(dir.filePath(QStringLiteral("new"))));
    EXPECT_EQ(CatalogPath, dir.filePath(QStringLiteral("new/films.tnwc")));
    EXPECT_TRUE(QFile::exists(CatalogPath));
    EXPECT_FALSE(DatabaseOpen);
    EXPECT_TRUE(IsNotConnected);
}

namespace {

// The exit code of a child that could not arrange to be killed.
constexpr int KillCannotBeArranged = 78;

} // namespace

// Runs in a second process: a move onto another file system, killed the moment its copy is
// complete. The argument is the folder of the test's files.
TEST(MovingChild, KilledWhenTheCopyIsComplete)
{
    const QString folder = ChildTest::childArgument();
    if (folder.isEmpty())
        GTEST_SKIP()
            << "runs only as the child of MovingTheCatalog.WhatAMoveKilledWhileItCopiedLeftGoesAtTheNextOpeningOrMove";
    SettingsStore::setFilePath(folder + QStringLiteral("/settings.ini"));
    ScriptedPrompts prompts;
    CatalogPath = folder + QStringLiteral("/old/films.tnwc");
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    IsNotConnected = false;
    if (!killAtFirstFileSync())
        std::_Exit(KillCannotBeArranged);
    Options::MoveDatabaseTo(folder + QStringLiteral("/big"));
}

TEST_F(MovingTheCatalog, WhatAMoveKilledWhileItCopiedLeftGoesAtTheNextOpeningOrMove)
{
    const QString big = dir.filePath(QStringLiteral("big"));
    ASSERT_TRUE(QDir().mkpath(big));
    ScratchMount mount(big, 16 << 20);
    if (!mount.available())
        GTEST_SKIP() << "no file system of its own can be mounted";
    const QString old = CatalogPath;
    const QRegularExpression leftover(QStringLiteral("^\\.films\\.tnwc\\.[A-Za-z0-9]{6}$"));
    const auto killAMove = [&] {
        Program::Closing();
        const int rc = ChildTest::run(QStringLiteral("MovingChild.KilledWhenTheCopyIsComplete"), dir.path());
        if (rc == KillCannotBeArranged)
            return false;
        EXPECT_EQ(rc, -1);
        const QStringList left = QDir(big).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left.size(), 1) << left.join(u' ').toStdString();
        EXPECT_TRUE(leftover.match(left.value(0)).hasMatch()) << left.value(0).toStdString();
        // The catalog is whole at its old path, which the recent list still names.
        EXPECT_EQ(RecentCatalogs::MostRecentCatalog.read(), old);
        return true;
    };
    if (!killAMove())
        GTEST_SKIP() << "this system refuses the filter that kills at a file sync";
    EXPECT_EQ(CatalogMaintenance::MoveTargetSetting.read(), big + QStringLiteral("/films.tnwc"));

    // The next opening of the catalog, at its old path, removes the work file in the other
    // folder.
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    EXPECT_EQ(disks(), 3);
    EXPECT_TRUE(QDir(big).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(CatalogMaintenance::MoveTargetSetting.read().isEmpty());

    // A move into that folder removes it too, before it copies.
    ASSERT_TRUE(killAMove());
    CatalogMaintenance::MoveTargetSetting.remove();
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    IsNotConnected = false;
    EXPECT_EQ(QDir(big).entryList(QDir::Files | QDir::Hidden).size(), 1);
    ASSERT_TRUE(Options::MoveDatabaseTo(big));
    EXPECT_EQ(QDir(big).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("films.tnwc")});
    EXPECT_EQ(disks(), 3);
    EXPECT_TRUE(prompts.texts().isEmpty());
    Program::Closing();
}

namespace {

// The main window as the recent list reaches it: at the moment the list shows a new first
// entry, whether the catalog's file is at its old path and at its new one.
class WatchingRecentList : public StubMainFormFrame {
public:
    QString oldPath;
    QString newPath;
    QList<std::pair<bool, bool>> seen; // (at the old path, at the new path) per new first entry
    void setRecentCatalogCommand(int n, const QString& caption, bool visible) override
    {
        if (n == 1 && visible && caption.endsWith(newPath))
            seen << std::pair(QFile::exists(oldPath), QFile::exists(newPath));
    }
};

} // namespace

// Whatever moment a kill comes at, the recent list names a path where the file is: it takes
// the new path while the file is at both, within one file system and onto another.
TEST_F(MovingTheCatalog, TheRecentListTakesTheNewPathWhileTheFileIsAtBothPaths)
{
    const QString big = dir.filePath(QStringLiteral("big"));
    ASSERT_TRUE(QDir().mkpath(big));
    ScratchMount mount(big, 16 << 20);
    QStringList folders{dir.filePath(QStringLiteral("new"))};
    if (mount.available())
        folders << big;
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        WatchingRecentList window;
        window.oldPath = CatalogPath;
        window.newPath = Options::MovedCatalogPath(folder, CatalogPath);
        MainFormFrame::install(&window);
        ASSERT_TRUE(Options::MoveDatabaseTo(folder));
        MainFormFrame::uninstall(&window);
        EXPECT_EQ(window.seen, (QList<std::pair<bool, bool>>{{true, true}}));
        EXPECT_FALSE(QFile::exists(window.oldPath));
        EXPECT_EQ(RecentCatalogs::MostRecentCatalog.read(), window.newPath);
        EXPECT_EQ(disks(), 3);
        // Nothing of the move is left: no second name, no work file, no record.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("films.tnwc")});
        EXPECT_TRUE(CatalogMaintenance::MoveTargetSetting.read().isEmpty());
        EXPECT_TRUE(CatalogMaintenance::MoveSourceSetting.read().isEmpty());
    }
    EXPECT_TRUE(prompts.texts().isEmpty());
}

namespace {

// The main window of a move within one file system, killed while the file has both its names:
// the moment the recent list would show the new path (it still names the old one), or once it
// has stored the new path, at the next removal of a name, the lock file of the settings store.
class KilledAtTheNewRecentPath : public StubMainFormFrame {
public:
    QString newPath;
    bool afterTheList = false;
    void setRecentCatalogCommand(int n, const QString& caption, bool visible) override
    {
        if (n != 1 || !visible || !caption.endsWith(newPath))
            return;
        if (!afterTheList)
            ::kill(::getpid(), SIGKILL);
        else if (!killAtFirstRemoval())
            std::_Exit(KillCannotBeArranged);
    }
};

} // namespace

// Runs in a second process: a move of old/films.tnwc to the folder new, on the same file
// system, killed while the file has both its names. The argument's lines: the folder of the
// test's files, then "after" for a kill once the recent list names the new path, or "before"
// for one before it does.
TEST(MovingChild, KilledWhileTheFileHasBothNames)
{
    const QStringList request = ChildTest::childArgument().split(u'\n');
    if (request.size() != 2)
        GTEST_SKIP() << "runs only as the child of "
                        "MovingTheCatalog.AMoveKilledWhileTheFileHadBothNamesLosesTheOtherNameAtTheNextOpening";
    const QString& folder = request[0];
    SettingsStore::setFilePath(folder + QStringLiteral("/settings.ini"));
    ScriptedPrompts prompts;
    CatalogPath = folder + QStringLiteral("/old/films.tnwc");
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    IsNotConnected = false;
    KilledAtTheNewRecentPath killer;
    killer.newPath = folder + QStringLiteral("/new/films.tnwc");
    killer.afterTheList = request[1] == u"after";
    MainFormFrame::install(&killer);
    Options::MoveDatabaseTo(folder + QStringLiteral("/new"));
}

// A move killed while the file had both its names: the next opening keeps the name it opens
// (the one the recent list gave) and removes the other, which the move had marked, and the
// file keeps no mark of the move.
TEST_F(MovingTheCatalog, AMoveKilledWhileTheFileHadBothNamesLosesTheOtherNameAtTheNextOpening)
{
    const QString old = CatalogPath;
    const QString moved = dir.filePath(QStringLiteral("new/films.tnwc"));
    for (const bool recentListHadTheNewPath : {true, false}) {
        SCOPED_TRACE(recentListHadTheNewPath ? "killed after the recent list" : "killed before the recent list");
        Program::Closing();
        const int rc = ChildTest::run(
            QStringLiteral("MovingChild.KilledWhileTheFileHasBothNames"),
            dir.path() + u'\n' + (recentListHadTheNewPath ? QStringLiteral("after") : QStringLiteral("before")));
        if (rc == KillCannotBeArranged)
            GTEST_SKIP() << "this system refuses the filter that kills at a file sync";
        EXPECT_EQ(rc, -1);
        ASSERT_TRUE(QFile::exists(old));
        ASSERT_TRUE(QFile::exists(moved));
        ASSERT_EQ(RecentCatalogs::MostRecentCatalog.read(), recentListHadTheNewPath ? moved : old)
            << RecentCatalogs::MostRecentCatalog.read().toStdString();
        ASSERT_FALSE(CatalogMaintenance::MoveMarkSetting.read().isEmpty());

        CatalogPath = RecentCatalogs::MostRecentCatalog.read();
        ASSERT_TRUE(CatalogConnection::LoginCnn(false));
        EXPECT_EQ(disks(), 3);
        Program::Closing();
        EXPECT_TRUE(QFile::exists(CatalogPath));
        EXPECT_FALSE(QFile::exists(recentListHadTheNewPath ? old : moved));
        EXPECT_LT(::getxattr(QFile::encodeName(CatalogPath).constData(), "user.tarnwick.move", nullptr, 0), 0);
        EXPECT_TRUE(CatalogMaintenance::MoveTargetSetting.read().isEmpty());
        EXPECT_TRUE(CatalogMaintenance::MoveSourceSetting.read().isEmpty());
        EXPECT_TRUE(CatalogMaintenance::MoveMarkSetting.read().isEmpty());
        // Back to the start for the other case.
        if (recentListHadTheNewPath) {
            ASSERT_TRUE(QFile::rename(moved, old));
        }
        RecentCatalogs::MostRecentCatalog.write(old);
    }
    CatalogPath = old;
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
}
