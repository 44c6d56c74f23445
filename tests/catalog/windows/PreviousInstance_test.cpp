// A second start of the program raises the running instance's main window and ends; one with
// a catalog on its command line (a catalog opened from the file manager) has the running
// window open that catalog as File > Open does.

#include "base/AppInfo.h"
#include "base/SettingsStore.h"
#include "catalog/ConnectionState.h"
#include "catalog/PreviousInstance.h"
#include "catalog/Program.h"
#include "mainwindow/windows/MainWindow.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "support/ChildTest.h"
#include "support/ScriptedAccessWindows.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs in a second process: the program's start-up as far as the single-instance rule.
TEST(SecondStart, HandsOverAndEnds)
{
    const QString runtime = ChildTest::childArgument();
    if (runtime.isEmpty())
        GTEST_SKIP() << "runs only as the second process of another test";
    PreviousInstance::setSocketFolder(runtime);
    ASSERT_TRUE(PreviousInstance::PrevInstance());
    PreviousInstance::ShowPrevInstance();
}

class RunningInstance : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        PreviousInstance::setSocketFolder(runtime.path());
        ASSERT_FALSE(PreviousInstance::PrevInstance());
        window.show();
        Program::MainFormVisible = true;
    }
    void TearDown() override { PreviousInstance::reset(); }

    void startAgain() { EXPECT_EQ(ChildTest::run(QStringLiteral("SecondStart.HandsOverAndEnds"), runtime.path()), 0); }

    QTemporaryDir runtime;
    MainWindow window;
};

TEST_F(RunningInstance, AMinimizedWindowIsRestoredAndActivated)
{
    window.showMaximized();
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    startAgain();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isMinimized(); }, 5000));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
}

TEST_F(RunningInstance, AWindowHiddenInTheTrayComesBack)
{
    window.hide();
    Program::MainFormVisible = false;
    Program::MainFormState = vbNormal;
    startAgain();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 5000));
    EXPECT_TRUE(Program::MainFormVisible);
}

TEST(SingleInstanceRule, ASecondStartInTheSameProcessIsNotAnotherInstance)
{
    QTemporaryDir runtime;
    PreviousInstance::setSocketFolder(runtime.path());
    EXPECT_FALSE(PreviousInstance::PrevInstance());
    EXPECT_FALSE(PreviousInstance::PrevInstance());
    PreviousInstance::reset();
}

// Runs in a second process: the program started again, from the folder in START_IN, with
// the command line's catalog in START_WITH (none when empty), while the parent test's
// program runs.
TEST(SecondStart, HandsOverItsCommandLine)
{
    const QString runtime = ChildTest::childArgument();
    if (runtime.isEmpty())
        GTEST_SKIP() << "runs only as the second process of another test";
    PreviousInstance::setSocketFolder(runtime);
    ASSERT_TRUE(QDir::setCurrent(qEnvironmentVariable("START_IN")));
    QStringList arguments{QStringLiteral("tarnwick")};
    if (!qEnvironmentVariable("START_WITH").isEmpty())
        arguments << qEnvironmentVariable("START_WITH");
    EXPECT_EQ(Program::Main(arguments, QString()), Program::StartupOutcome::Refused);
}

class RunningProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.start());
        w = program.mainWindow();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // A second start from the catalogs' folder with name (relative to it) on its command line.
    void startAgainWith(const QString& name)
    {
        EXPECT_EQ(ChildTest::run(QStringLiteral("SecondStart.HandsOverItsCommandLine"),
                                 program.home.filePath(QStringLiteral("runtime")),
                                 {QStringLiteral("START_IN=") + program.home.filePath(QStringLiteral("Catalogs")),
                                  QStringLiteral("START_WITH=") + name}),
                  0);
    }
    QString copyOfTheCatalog(const QString& name)
    {
        const QString copy = program.home.filePath(QStringLiteral("Catalogs/") + name);
        EXPECT_TRUE(QFile::copy(program.catalogPath(), copy));
        return copy;
    }
    bool shows(const QString& catalog)
    {
        return QTest::qWaitFor([&] { return CatalogPath == catalog && DatabaseOpen && !IsNotConnected; }, 5000) &&
               w->windowTitle() == AppInfo::AppTitle + QStringLiteral(" - ") + catalog;
    }

    AssembledProgram program;
    MainWindow* w = nullptr;
};

TEST_F(RunningProgram, ASecondStartWithACatalogHasTheRunningWindowOpenIt)
{
    // Started from the file manager on another catalog: the running window opens it, and it
    // comes first in the recent list.
    const QString other = copyOfTheCatalog(QStringLiteral("other.tnwc"));
    w->showMinimized();
    startAgainWith(QStringLiteral("other.tnwc"));
    EXPECT_TRUE(shows(other));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isMinimized(); }, 5000));
    EXPECT_EQ(SettingsStore::read(SettingsStore::Section::Recent, QStringLiteral("1")), other);

    // Without a catalog it only comes to the front.
    w->showMinimized();
    startAgainWith(QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isMinimized(); }, 5000));
    EXPECT_TRUE(shows(other));

    // A catalog guarded by a password asks for it, in the login window.
    const QString guarded = copyOfTheCatalog(QStringLiteral("guarded.tnwc"));
    {
        Database db = Database::open(guarded, OpenMode::ReadWrite);
        writeAccessRow(db, QStringLiteral("secret"), QString(), true);
    }
    const QStringList windows = ModalWindows::whileRunning(
        [&] {
            startAgainWith(QStringLiteral("guarded.tnwc"));
            EXPECT_TRUE(shows(guarded));
        },
        [&](QWidget* login) {
            // The window names the catalog it asks the password for, which is not the one shown.
            auto* catalog = login->findChild<QLabel*>(QStringLiteral("lbCatalog"));
            ASSERT_NE(catalog, nullptr);
            EXPECT_TRUE(catalog->isVisible());
            // A long path keeps the file's name.
            EXPECT_TRUE(catalog->text().endsWith(QStringLiteral("/guarded.tnwc"))) << catalog->text().toStdString();
            EXPECT_EQ(catalog->toolTip(), guarded);
            auto* field = login->findChild<QLineEdit*>(QStringLiteral("fdPW"));
            ASSERT_NE(field, nullptr);
            QTest::keyClicks(field, QStringLiteral("secret"));
            QTest::keyClick(field, Qt::Key_Return);
        });
    EXPECT_EQ(windows, QStringList{QStringLiteral("LoginDialog")});
    EXPECT_TRUE(program.prompts.shown().empty());
}

TEST_F(RunningProgram, ACatalogHandedOverWhileAModalWindowIsOpenOpensWhenItCloses)
{
    const QString other = copyOfTheCatalog(QStringLiteral("other.tnwc"));
    const QStringList windows = ModalWindows::whileRunning([&] { w->executeCommand(cmd(CommandId::ToolsStatistics)); },
                                                           [&](QWidget* statistics) {
                                                               startAgainWith(QStringLiteral("other.tnwc"));
                                                               QTest::qWait(500);
                                                               EXPECT_EQ(CatalogPath, program.catalogPath());
                                                               EXPECT_TRUE(statistics->isVisible());
                                                               ModalWindows::pressEscape(statistics);
                                                           });
    EXPECT_EQ(windows, QStringList{QStringLiteral("StatisticsDialog")});
    EXPECT_TRUE(shows(other));
}

} // namespace
