// A second start of the program raises the running instance's main window and ends.

#include "catalog/PreviousInstance.h"
#include "catalog/Program.h"
#include "mainwindow/windows/MainWindow.h"
#include "support/ChildTest.h"

#include <QApplication>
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

} // namespace
