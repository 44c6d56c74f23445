// Moving the program's catalog file: to another folder and onto another file system, never
// over a file, and refusals that leave the catalog open at its old path.

#include "catalog/CatalogState.h"
#include "catalog/mAccess.h"
#include "catalog/mLogin.h"
#include "catalog/mMain.h"
#include "core/HuntERR31.h"
#include "core/SettingsStore.h"
#include "core/mLanguageGobals.h"
#include "mainwindow/mCommonConnection.h"
#include "mainwindow/mMru.h"
#include "options/MoveCatalog.h"
#include "support/ChildTest.h"
#include "support/FileAccess.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCatalog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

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
        ASSERT_TRUE(mLogin::LoginCnn(false));
        IsNotConnected = false;
        mMru::AddToMRUList(CatalogPath, false);
    }
    void TearDown() override
    {
        mMain::Closing();
        CatalogPath.clear();
        IsNotConnected = false;
        HuntERR31::resetState();
    }
    qint64 disks() const { return CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM CDs")).toLongLong(); }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(MovingTheCatalog, TheFileMovesAndTheCatalogIsOpenAtItsNewPathFirstInTheRecentList)
{
    EXPECT_EQ(mOptions::MovedCatalogPath(QStringLiteral("/media/u/"), CatalogPath),
              QStringLiteral("/media/u/films.tnwc"));
    const QString old = CatalogPath;
    ASSERT_TRUE(mOptions::MoveDatabaseTo(dir.filePath(QStringLiteral("new")) + u'/'));
    EXPECT_EQ(CatalogPath, dir.filePath(QStringLiteral("new/films.tnwc")));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(DatabaseOpen);
    EXPECT_EQ(disks(), 3);
    EXPECT_EQ(mMru::MRUList.value(0), CatalogPath);
    EXPECT_FALSE(mMru::MRUList.contains(old));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(MovingTheCatalog, AFileOfTheSameNameIsNeverReplaced)
{
    const QString old = CatalogPath;
    // The catalog's own folder, and another folder that holds a file of that name.
    ASSERT_FALSE(mOptions::MoveDatabaseTo(dir.filePath(QStringLiteral("old"))));
    QFile other(dir.filePath(QStringLiteral("new/films.tnwc")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("someone else's");
    other.close();
    ASSERT_FALSE(mOptions::MoveDatabaseTo(dir.filePath(QStringLiteral("new"))));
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
    EXPECT_FALSE(mOptions::MoveDatabaseTo(locked));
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
    EXPECT_FALSE(mOptions::MoveDatabaseTo(small));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().at(0).startsWith(lngCannotMoveSpace + u'\r' + lngFreeSpacePrefix));
    EXPECT_EQ(CatalogPath, old);
    EXPECT_TRUE(QDir(small).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(disks(), 3);

    ASSERT_TRUE(mOptions::MoveDatabaseTo(big));
    EXPECT_EQ(CatalogPath, big + QStringLiteral("/films.tnwc"));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(QDir(big).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("films.tnwc")});
    EXPECT_EQ(disks(), 3);
    mMain::Closing();
}

TEST_F(MovingTheCatalog, ACatalogNotInUseIsMovedButNotOpened)
{
    mMain::Closing();
    IsNotConnected = true;
    ASSERT_TRUE(mOptions::MoveDatabaseTo(dir.filePath(QStringLiteral("new"))));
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
    ASSERT_TRUE(mLogin::LoginCnn(false));
    IsNotConnected = false;
    if (!killAtFirstFileSync())
        std::_Exit(KillCannotBeArranged);
    mOptions::MoveDatabaseTo(folder + QStringLiteral("/big"));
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
        mMain::Closing();
        const int rc = ChildTest::run(QStringLiteral("MovingChild.KilledWhenTheCopyIsComplete"), dir.path());
        if (rc == KillCannotBeArranged)
            return false;
        EXPECT_EQ(rc, -1);
        const QStringList left = QDir(big).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left.size(), 1) << left.join(u' ').toStdString();
        EXPECT_TRUE(leftover.match(left.value(0)).hasMatch()) << left.value(0).toStdString();
        // The catalog is whole at its old path, which the recent list still names.
        EXPECT_EQ(mMru::MostRecentCatalog.read(), old);
        return true;
    };
    if (!killAMove())
        GTEST_SKIP() << "this system refuses the filter that kills at a file sync";
    EXPECT_EQ(mAccess::MoveTargetSetting.read(), big + QStringLiteral("/films.tnwc"));

    // The next opening of the catalog, at its old path, removes the work file in the other
    // folder.
    ASSERT_TRUE(mLogin::LoginCnn(false));
    EXPECT_EQ(disks(), 3);
    EXPECT_TRUE(QDir(big).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(mAccess::MoveTargetSetting.read().isEmpty());

    // A move into that folder removes it too, before it copies.
    ASSERT_TRUE(killAMove());
    mAccess::MoveTargetSetting.remove();
    ASSERT_TRUE(mLogin::LoginCnn(false));
    IsNotConnected = false;
    EXPECT_EQ(QDir(big).entryList(QDir::Files | QDir::Hidden).size(), 1);
    ASSERT_TRUE(mOptions::MoveDatabaseTo(big));
    EXPECT_EQ(QDir(big).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("films.tnwc")});
    EXPECT_EQ(disks(), 3);
    EXPECT_TRUE(prompts.texts().isEmpty());
    mMain::Closing();
}
