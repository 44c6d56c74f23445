// The program-error window: its texts, modal over the main window, not modal before it
// exists (closing it then ends the program), and its link to the report's folder.

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/ErrorReport.h"
#include "base/InterfaceTexts.h"
#include "core/windows/ProgramErrorDialog.h"
#include "mainwindow/windows/MainWindow.h"
#include "platform/DesktopShell.h"
#include "support/ChildTest.h"
#include "support/FakeOpener.h"
#include "support/windows/ModalWindows.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Follows an error from a failing handler to the window that reports it and to the report file on
// disk. The installed presenter is what connects the two: with it the handler opens the window,
// and with an empty one only the report is written. With a main window the handler waits until the
// error window closes; without one it returns at once and closing the window ends the program,
// which needs a process of its own to test. Label texts are read by object name, and a missing
// label gives a visible marker instead of a crash.
QString textOf(const QWidget* w, const char* name)
{
    const auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("(missing)");
}

// An event handler whose procedure fails.
void failingHandler()
{
    ErrScope err("MainWindow.runTest");
    try {
        ERR_LINE;
        ErrRaise(3343, QStringLiteral("DAO.Database"), QStringLiteral("Unrecognized database format."));
    } catch (...) {
        err.handle();
    }
}

class ErrorWindow : public ::testing::Test {
protected:
    // The old report is deleted so that a file found later in a test was written by that test.
    void SetUp() override
    {
        ErrorHandling::resetState();
        ProgramErrorDialog::installReportPresenter();
        QFile::remove(ErrReportFilePath());
    }
    // The presenter is shared by the whole process, so it is removed here to keep later tests from
    // opening an error window.
    void TearDown() override
    {
        ErrorHandling::setReportPresenter({});
        ErrorHandling::resetState();
    }
};

TEST_F(ErrorWindow, TextsFromTheTextTable)
{
    ProgramErrorDialog window;
    EXPECT_EQ(window.windowTitle(), lngProgramError);
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("bnOK"))->text(), lngOK);
    EXPECT_EQ(textOf(&window, "Label1"), QStringLiteral("Sorry, an error has occurred."));
    EXPECT_EQ(textOf(&window, "Label2"), lngErrorStepsLabel);
    EXPECT_EQ(textOf(&window, "Label3"), lngErrorStep1);
    EXPECT_EQ(textOf(&window, "Label4"), lngErrorStep2);
    EXPECT_EQ(textOf(&window, "Label5"), lngErrorStep3);
    EXPECT_TRUE(textOf(&window, "Label5").endsWith(AppInfo::supportEmail()));
    EXPECT_EQ(textOf(&window, "Label6"), lngErrorReportLocationLabel);
    EXPECT_EQ(textOf(&window, "Label7"), AppInfo::documentsSubfolder());
    EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("picExclamation"))->pixmap().isNull());
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label7"))->parentWidget()->objectName(),
              QStringLiteral("Picture1"));
}

TEST_F(ErrorWindow, AReportThatWasNotWrittenIsSaidSo)
{
    // The argument tells the window that no report could be written. Only the label above the
    // folder changes; the folder itself is still shown.
    ProgramErrorDialog window(false);
    EXPECT_EQ(textOf(&window, "Label6"), lngErrorReportNotWritten);
    EXPECT_EQ(textOf(&window, "Label7"), AppInfo::documentsSubfolder());
}

// The failing handler does not return until the modal window closes, so the callback has to press
// OK from inside the window's event loop. Without that click the test would hang.
TEST_F(ErrorWindow, ModalOverTheMainWindowAndTheHandlerWaitsForIt)
{
    MainWindow mainWindow;
    mainWindow.show();
    QString seenTitle;
    const QStringList shown = ModalWindows::whileRunning(failingHandler, [&](QWidget* modal) {
        seenTitle = modal->windowTitle();
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("bnOK")), Qt::LeftButton);
    });
    EXPECT_EQ(shown, QStringList{QStringLiteral("ProgramErrorDialog")});
    EXPECT_EQ(seenTitle, lngProgramError);
    // The window is gone once the handler goes on.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.cbegin(), windows.cend(),
                             [](const QWidget* w) { return w->objectName() == QLatin1String("ProgramErrorDialog"); }));
    QFile f(ErrReportFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(f.readAll());
    // SetUp removed the earlier report, so a count of one means that the error was reported once
    // and not again while the window was open.
    EXPECT_EQ(written.count(QStringLiteral("  Call Stack: MainWindow.runTest")), 1);
    EXPECT_EQ(written.count(QStringLiteral("\r\nProgram path: ")), 1);
    EXPECT_EQ(written.count(QStringLiteral("\r\nScreen: ")), 1);
}

TEST_F(ErrorWindow, EscPressesOK)
{
    ProgramErrorDialog window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    // Esc normally rejects a QDialog. Here it must count as pressing OK, so the result is
    // Accepted.
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(ErrorWindow, TheFolderLinkOpensTheReportsFolder)
{
    // Without a presenter the handler writes its report and returns without opening a window, so
    // the only error window is the one created below.
    ErrorHandling::setReportPresenter({});
    failingHandler();
    ASSERT_TRUE(QFile::exists(ErrReportFilePath()));
    // Has to exist before the click, as it records the addresses that are opened in place of the
    // desktop.
    FakeOpener opener;
    ProgramErrorDialog window;
    window.show();
    QTest::mouseClick(window.findChild<QLabel*>(QStringLiteral("Label7")), Qt::LeftButton);
    const QList<QStringList> calls = opener.calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], QStringList{DesktopShell::localFileAddress(AppInfo::documentsSubfolder())});
}

// Constructing the error window is enough to mark the scan dialog; neither has to be shown. The
// property is found by its exact spelling, and any other name would read back as false.
TEST_F(ErrorWindow, AnOpenScanDialogLearnsOfTheError)
{
    QWidget scanDialog;
    scanDialog.setObjectName(QStringLiteral("ScanDialog"));
    ProgramErrorDialog window;
    EXPECT_TRUE(scanDialog.property("ErrorOccured").toBool());
}

// Runs in a second process: an error at start-up, before the main window exists.
TEST(ErrorBeforeTheMainWindow, WindowIsNotModalAndClosingItEndsTheProgram)
{
    // In a normal run this test is skipped, because it would start and end the application's event
    // loop in the middle of the other tests.
    if (ChildTest::childArgument().isEmpty())
        GTEST_SKIP() << "runs only as the second process of another test";
    // The program's own rule ends it, not only the toolkit's default.
    QApplication::setQuitOnLastWindowClosed(false);
    ProgramErrorDialog::installReportPresenter();
    failingHandler(); // returns at once: the window is not modal
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ProgramErrorDialog") && w->isVisible())
            window = w;
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isModal());
    // The click is queued before exec starts and delivered inside it, so the window closes while
    // the event loop is running and can be ended by it.
    QTimer::singleShot(
        100, [window] { QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("bnOK")), Qt::LeftButton); });
    // A program that never ends is killed by the parent and counts as a failure.
    EXPECT_EQ(QApplication::exec(), 0);
}

// The name passed on must stay equal to the suite and test name above. The argument must not be
// empty, or the child would skip its test and prove nothing.
TEST(ErrorBeforeTheMainWindow, RunsAsItsOwnProgram)
{
    EXPECT_EQ(ChildTest::run(QStringLiteral("ErrorBeforeTheMainWindow.WindowIsNotModalAndClosingItEndsTheProgram"),
                             QStringLiteral("child"), 15000),
              0);
}

} // namespace
