// A second start of the program raises the running instance's main window and ends.

#include "catalog/mMain.h"
#include "catalog/mPrevInstance.h"
#include "mainwindow/windows/Form1.h"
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
    mPrevInstance::setSocketFolder(runtime);
    ASSERT_TRUE(mPrevInstance::PrevInstance());
    mPrevInstance::ShowPrevInstance();
}

class RunningInstance : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        mPrevInstance::setSocketFolder(runtime.path());
        ASSERT_FALSE(mPrevInstance::PrevInstance());
        window.show();
        mMain::MainFormVisible = true;
    }
    void TearDown() override { mPrevInstance::reset(); }

    void startAgain() { EXPECT_EQ(ChildTest::run(QStringLiteral("SecondStart.HandsOverAndEnds"), runtime.path()), 0); }

    QTemporaryDir runtime;
    Form1 window;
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
    mMain::MainFormVisible = false;
    mMain::MainFormState = vbNormal;
    startAgain();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 5000));
    EXPECT_TRUE(mMain::MainFormVisible);
}

TEST(SingleInstanceRule, ASecondStartInTheSameProcessIsNotAnotherInstance)
{
    QTemporaryDir runtime;
    mPrevInstance::setSocketFolder(runtime.path());
    EXPECT_FALSE(mPrevInstance::PrevInstance());
    EXPECT_FALSE(mPrevInstance::PrevInstance());
    mPrevInstance::reset();
}

} // namespace
