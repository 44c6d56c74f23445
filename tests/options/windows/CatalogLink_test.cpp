// A catalog reached through a symbolic link, as one kept in a synced or backed-up folder is:
// compacting, clearing and moving it through the real main window and its dialogs, with the
// linked file on the link's file system and on another one.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogConnection.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "core/UserSettings.h"
#include "mainwindow/windows/MainWindow.h"
#include "options/windows/CompactionDialog.h"
#include "options/windows/OptionsDialog.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "support/FileAccess.h"
#include "support/QStringPrinting.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCatalog.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/RealWindowLayers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace {

// The parameter: the linked file lies on another file system (a scratch mount).
class CatalogThroughALink : public ::testing::TestWithParam<bool> {
protected:
    // A check that fails or skips in here returns at once and the test body does not run, but
    // TearDown still does, so it has to cope with no window and no mount.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        UserSettings::IniPreferences();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("synced")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("elsewhere")));
        if (GetParam()) {
            // Mounted over the folder before the catalog is made in it, since a later mount would
            // hide the file. 64 << 20 is 64 MiB.
            mount.emplace(dir.filePath(QStringLiteral("synced")), 64 << 20);
            if (!mount->available())
                GTEST_SKIP() << "no scratch mount for another file system";
        }
        {
            // The block closes this connection before the program opens the same file through the
            // link.
            Database db = TestCatalog::create(real);
            TestCatalog::addDisks(db, 1, 3, 50);
        }
        // A relative link, as a user makes one beside the program's folder.
        ASSERT_EQ(::symlink("synced/films.tnwc", QFile::encodeName(link).constData()), 0);
        CatalogPath = link;
        ASSERT_TRUE(CatalogConnection::LoginCnn(false));
        IsNotConnected = false;
        main = std::make_unique<MainWindow>();
        main->show();
    }
    void TearDown() override
    {
        // The window goes first, then the catalog is closed, and only then the mount is removed: a
        // file still open would keep its file system busy.
        main.reset();
        Program::Closing();
        mount.reset();
        CatalogPath.clear();
        IsNotConnected = false;
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }

    // Chooses a command of a menu of the menu bar with the mouse.
    void chooseFromMenu(qint32 menuId, qint32 commandId)
    {
        QMenuBar* bar = main->menuBar();
        QMenu* menu = main->commandMenu(menuId);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        // The menu must be open before its command can be clicked. A failed check leaves only this
        // helper, and the calling test runs on.
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(main->commandAction(commandId)).center());
    }

    static ino_t inode(const QString& path)
    {
        // stat follows links, so this is the number of the file itself; 0 stands for a path that
        // cannot be looked up.
        struct stat st { };
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }
    static qint64 disks(const QString& path)
    {
        // A separate read-only connection counts what is in the file, whatever the program's own
        // connection holds.
        return Database::open(path, OpenMode::ReadOnly).lookup(QStringLiteral("SELECT Count(*) FROM CDs")).toLongLong();
    }

    // The order matters: the paths below are built from dir, and members are destroyed from the
    // last up, so the mount goes before the directory beneath it is removed.
    QTemporaryDir dir;
    std::optional<ScratchMount> mount;
    const QString real = dir.filePath(QStringLiteral("synced/films.tnwc"));
    const QString link = dir.filePath(QStringLiteral("films.tnwc"));
    ScriptedPrompts prompts;
    ScriptedFileDialogs files;
    RealWindowLayers layers;
    std::unique_ptr<MainWindow> main;
};

} // namespace

TEST_P(CatalogThroughALink, CompactingReplacesTheLinkedFileAndKeepsTheLink)
{
    // A file rewritten in place keeps its inode number, while a new file put in its place brings
    // another.
    const ino_t before = inode(real);
    const QStringList shown =
        ModalWindows::whileRunning([&] { chooseFromMenu(cmd(CommandId::FileMenu), cmd(CommandId::FileCompactDB)); },
                                   [](QWidget* window) {
                                       auto* dialog = qobject_cast<CompactionDialog*>(window);
                                       ASSERT_NE(dialog, nullptr);
                                       // No other click follows, so the dialog has to close by
                                       // itself after a successful compaction.
                                       QTest::mouseClick(dialog->bnCompact, Qt::LeftButton);
                                   });
    EXPECT_EQ(shown, QStringList{QStringLiteral("CompactionDialog")});
    EXPECT_EQ(prompts.texts(), QStringList{lngDatabaseCompacted});
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Qt gives the target as an absolute path, so the relative link still compares equal to real.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    // The compacted copy took the linked file's place, with everything in it.
    EXPECT_NE(inode(real), before);
    EXPECT_EQ(disks(real), 3);
    EXPECT_TRUE(DatabaseOpen);
    EXPECT_EQ(CatalogPath, link);
    // Both folders are listed, since a work file could be left beside the link or beside the file.
    // System also lists links whose target is gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              (QStringList{QStringLiteral("elsewhere"), QStringLiteral("films.tnwc"), QStringLiteral("settings.ini"),
                           QStringLiteral("synced")}));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("synced"))).entryList(QDir::Files | QDir::System),
              QStringList{QStringLiteral("films.tnwc")});
}

TEST_P(CatalogThroughALink, ClearingEmptiesTheLinkedFileAndKeepsTheLink)
{
    // The answer is queued first, because the question comes up while the click is still being
    // handled.
    prompts.answerNext(Prompts::Answer::Yes);
    chooseFromMenu(cmd(CommandId::FileMenu), cmd(CommandId::FileClearDB));
    EXPECT_EQ(prompts.texts(), (QStringList{lngConfirmClearCatalog, lngCatalogCleared}));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    EXPECT_EQ(disks(real), 0);
    EXPECT_TRUE(DatabaseOpen);
    EXPECT_EQ(CatalogPath, link);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("synced"))).entryList(QDir::Files | QDir::System),
              QStringList{QStringLiteral("films.tnwc")});
}

TEST_P(CatalogThroughALink, MovingMovesTheLinkedFileAndTheLinkGoes)
{
    const QString moved = dir.filePath(QStringLiteral("elsewhere/films.tnwc"));
    files.chooseNext(dir.filePath(QStringLiteral("elsewhere")));
    const QStringList shown = ModalWindows::whileRunning(
        [&] { chooseFromMenu(cmd(CommandId::ToolsMenu), cmd(CommandId::ToolsOptions)); },
        [](QWidget* window) {
            auto* dialog = qobject_cast<OptionsDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            QListWidget* pages = dialog->List1;
            // Item rectangles are in viewport coordinates, so the click goes to the viewport. Row
            // 5 brings up the page with the move button, which has to be visible before it is
            // clicked.
            QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualItemRect(pages->item(5)).center());
            ASSERT_TRUE(dialog->bnMoveDatabase->isVisible());
            QTest::mouseClick(dialog->bnMoveDatabase, Qt::LeftButton);
            // The move is complete with its own button; leaving the dialog by Esc must not undo
            // it.
            ModalWindows::pressEscape(dialog);
        });
    EXPECT_EQ(shown, QStringList{QStringLiteral("OptionsDialog")});
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(CatalogPath, moved);
    EXPECT_TRUE(DatabaseOpen);
    EXPECT_FALSE(QFileInfo(moved).isSymLink());
    EXPECT_EQ(disks(moved), 3);
    // Nothing is left behind that looks like the catalog.
    EXPECT_FALSE(QFileInfo::exists(real));
    // Asked as a link and not by existence, because exists follows links and would also say no for
    // a link left dangling.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

// Bool gives false and then true; the second run needs the mount and is skipped where none is
// available.
INSTANTIATE_TEST_SUITE_P(, CatalogThroughALink, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "OnAnotherFileSystem" : "OnTheSameFileSystem";
});
