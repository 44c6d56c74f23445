// The recent catalogs of the File menu on the assembled program: their captions show the path
// as it is with the entry's digit as its access key, only catalogs that opened are listed, and
// the catalog that the first start makes is listed too. A catalog that does not open leaves the
// one in use open and shown.

#include "base/AppInfo.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "state/CatalogState.h"
#include "support/ScriptedAccessWindows.h"
#include "support/TestCatalog.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The captions of the visible recent-catalog items, as the File menu's "Recent files" holds them.
QStringList recentItems(MainWindow* w)
{
    QStringList out;
    for (qint32 id = cmd(CommandId::RecentFirst); id <= cmd(CommandId::RecentLast); ++id) {
        QAction* item = w->commandAction(id);
        if (item && item->isVisible())
            out << item->text();
    }
    return out;
}

TEST(RecentCatalogs, EachShowsItsPathAndOpensWithItsDigit)
{
    AssembledProgram program;
    // A second catalog, whose name holds an ampersand, used before.
    const QString other = program.home.filePath(QStringLiteral("Catalogs/Tom & Jerry.tnwc"));
    ASSERT_TRUE(QFile::copy(program.catalogPath(), other));
    SettingsStore::write(SettingsStore::Section::Recent, QStringLiteral("1"), other);
    ASSERT_TRUE(program.start());
    MainWindow* w = program.mainWindow();
    w->show();

    // "&&" is how a menu shows one "&"; the single "&" before the digit makes it the access key.
    QString doubled = other;
    doubled.replace(u'&', QStringLiteral("&&"));
    EXPECT_EQ(recentItems(w),
              (QStringList{QStringLiteral("&1 ") + program.catalogPath(), QStringLiteral("&2 ") + doubled}));

    // File > Recent files, then the key 2 opens the second entry.
    UserActions::chooseFromMenus(w, {cmd(CommandId::FileMenu), cmd(CommandId::FileRecentMenu)});
    QMenu* recent = w->commandMenu(cmd(CommandId::FileRecentMenu));
    ASSERT_TRUE(recent->isVisible());
    QTest::keyClick(recent, Qt::Key_2);
    QApplication::processEvents();
    EXPECT_EQ(CatalogPath, other);
    EXPECT_EQ(w->windowTitle(), AppInfo::AppTitle + QStringLiteral(" - ") + other);
    EXPECT_EQ(recentItems(w).value(0), QStringLiteral("&1 ") + doubled);
}

TEST(RecentCatalogs, AFileThatDidNotOpenIsNotListed)
{
    AssembledProgram program;
    ASSERT_TRUE(program.start());
    MainWindow* w = program.mainWindow();
    w->show();
    const QStringList before = recentItems(w);
    ASSERT_EQ(before, QStringList{QStringLiteral("&1 ") + program.catalogPath()});

    const QString text = program.home.filePath(QStringLiteral("notes.tnwc"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a catalog\n");
    file.close();
    const struct {
        const char* what;
        std::vector<qint32> command;
        QString chosen;
    } cases[] = {
        {"File > Open of a file that is no catalog", {cmd(CommandId::FileMenu), cmd(CommandId::FileOpen)}, text},
        {"File > New in a folder that is gone",
         {cmd(CommandId::FileMenu), cmd(CommandId::FileNew)},
         program.home.filePath(QStringLiteral("gone/new.tnwc"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program.files.chooseNext(c.chosen);
        UserActions::chooseFromMenus(w, c.command);
        QApplication::processEvents();
        // The catalog in use stays.
        EXPECT_TRUE(DatabaseOpen);
        EXPECT_EQ(CatalogPath, program.catalogPath());
        EXPECT_EQ(recentItems(w), before);
        EXPECT_EQ(SettingsStore::read(SettingsStore::Section::Recent, QStringLiteral("1")), program.catalogPath());
        EXPECT_EQ(SettingsStore::read(SettingsStore::Section::Recent, QStringLiteral("2")), QString());
    }
}

TEST(RecentCatalogs, ACatalogThatDoesNotOpenLeavesTheOneInUseOpenAndShown)
{
    AssembledProgram program;
    ASSERT_TRUE(program.start());
    MainWindow* w = program.mainWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QString title = w->windowTitle();
    const int disks = w->diskRowCount();
    ASSERT_GT(disks, 0);

    // A text file, a truncated copy of the catalog, a copy guarded by a password.
    const QString text = program.home.filePath(QStringLiteral("notes.tnwc"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("not a catalog\n").repeated(200));
    }
    const QByteArray whole = TestCatalog::bytes(program.catalogPath());
    const QString truncated = program.home.filePath(QStringLiteral("truncated.tnwc"));
    {
        QFile file(truncated);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(whole.left(whole.size() / 2));
    }
    const QString guarded = program.home.filePath(QStringLiteral("guarded.tnwc"));
    ASSERT_TRUE(QFile::copy(program.catalogPath(), guarded));
    {
        Database db = Database::open(guarded, OpenMode::ReadWrite);
        writeAccessRow(db, QStringLiteral("secret"), QString(), true);
    }
    const struct {
        const char* what;
        QString chosen;
        QStringList told;
        QStringList windows;
    } cases[] = {
        // The message names the file chosen, which is not the catalog still shown.
        {"a file that is no catalog", text, {lngNotADatabaseFile + QStringLiteral("\r\n") + text}, {}},
        {"a truncated copy", truncated, {lngNotADatabaseFile + QStringLiteral("\r\n") + truncated}, {}},
        {"a catalog whose login is cancelled", guarded, {}, {QStringLiteral("LoginDialog")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program.prompts.clear();
        program.files.chooseNext(c.chosen);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        const QStringList windows = ModalWindows::whileRunning(
            [w] { QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier); }, ModalWindows::pressEscape);
        EXPECT_EQ(windows, c.windows);
        EXPECT_EQ(program.prompts.texts(), c.told);
        EXPECT_EQ(CatalogPath, program.catalogPath());
        EXPECT_TRUE(DatabaseOpen);
        EXPECT_FALSE(IsNotConnected);
        EXPECT_EQ(w->windowTitle(), title);
        EXPECT_EQ(w->diskRowCount(), disks);
        EXPECT_TRUE(w->commandAction(cmd(CommandId::FileInfo))->isEnabled());
        EXPECT_EQ(recentItems(w), QStringList{QStringLiteral("&1 ") + program.catalogPath()});
        // The catalog in use still answers.
        EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT Count(*) FROM CDs")).toInt(), disks);
    }

    // A catalog that opens takes the place of the one in use.
    const QString other = program.home.filePath(QStringLiteral("other.tnwc"));
    ASSERT_TRUE(QFile::copy(program.catalogPath(), other));
    program.files.chooseNext(other);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(CatalogPath, other);
    EXPECT_EQ(w->windowTitle(), AppInfo::AppTitle + QStringLiteral(" - ") + other);
    EXPECT_EQ(w->diskRowCount(), disks);
}

TEST(RecentCatalogs, TheCatalogMadeAtTheFirstStartIsListed)
{
    AssembledProgram program;
    // No catalog named and none used before: the first start makes the default catalog.
    ASSERT_EQ(Program::Main({QStringLiteral("tarnwick")}, program.homePath()), Program::StartupOutcome::WithCatalog);
    const QString made = program.home.filePath(QStringLiteral("Documents/Tarnwick Deluxe/catalog.tnwc"));
    ASSERT_EQ(CatalogPath, made);
    EXPECT_EQ(recentItems(program.mainWindow()), QStringList{QStringLiteral("&1 ") + made});
    EXPECT_EQ(SettingsStore::read(SettingsStore::Section::Recent, QStringLiteral("1")), made);
}

} // namespace
