// The real main window on a desktop without a tray: hiding it there is refused. On a desktop
// with a tray, clicked as the user clicks the icon: the window goes into the tray and comes
// back (also on a desktop that tells the program its window in the tray is no longer minimized),
// the icon's left click waits while the eject chooser is up, and a window minimized over a modal
// dialog stays where the dialog can be reached.

#include "catalog/Program.h"
#include "core/UserSettings.h"
#include "mainwindow/windows/MainWindow.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/VirtualDesktop.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

TEST(MainWindowTray, HidingIsRefusedWithoutATrayAndShowRestoresTheState)
{
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "this test needs a desktop without a tray";
    MainWindow window;
    window.show();
    Program::MainFormVisible = true;
    Program::MainFormHide();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(Program::MainFormVisible);

    // Back from a tray (as if it had one): visible, in the remembered state.
    window.hide();
    Program::MainFormVisible = false;
    Program::MainFormState = vbMaximized;
    Program::MainFormShow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(Program::MainFormVisible);
}

// The program on a desktop with a tray, minimizing into it.
class TrayDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!VirtualDesktop::inside())
            return; // the test runs itself again on a desktop with a tray
        ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
        UserSettings::Pref::MinimizeToTray.write(true);
        ASSERT_TRUE(program.start());
        w = program.mainWindow();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(VirtualDesktop::waitForFrame(w));
    }
    // The title bar's minimize button: the window manager is asked to iconify the window (and
    // the dialogs over it), and tells the program.
    void minimize()
    {
        // A window that the window manager gave back may still count as minimized on the
        // toolkit's side, and asking again for the state it thinks it has sends nothing: say
        // first that it is shown.
        if (!w->isMinimized() && (w->windowHandle()->windowStates() & Qt::WindowMinimized)) {
            w->windowHandle()->setWindowStates(Qt::WindowNoState);
            QTest::qWait(100);
        }
        w->windowHandle()->setWindowStates(Qt::WindowMinimized);
        QTest::qWait(300);
    }

    AssembledProgram program;
    MainWindow* w = nullptr;
};

} // namespace

TEST_F(TrayDesktop, ALeftClickOnTheIconLeavesTheWindowInTheTrayWhileTheEjectChooserIsOpen)
{
    if (!VirtualDesktop::inside()) {
        EXPECT_EQ(
            VirtualDesktop::run(
                QStringLiteral("TrayDesktop.ALeftClickOnTheIconLeavesTheWindowInTheTrayWhileTheEjectChooserIsOpen"),
                VirtualDesktop::WithTray),
            0);
        return;
    }
    minimize();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }));
    EXPECT_FALSE(Program::MainFormVisible);

    bool answered = false;
    const QStringList shown = ModalWindows::whileRunning(
        [&] {
            // A right click on the icon, then the menu's "Eject CD": two drives, so the chooser.
            QMenu* menu = VirtualDesktop::openTrayMenu();
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->objectName(), QStringLiteral("PopupTray"));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(w->commandAction(10302)).center());
        },
        [&](QWidget* chooser) {
            ASSERT_TRUE(VirtualDesktop::clickTrayIcon(Qt::LeftButton));
            QTest::qWait(100);
            EXPECT_FALSE(w->isVisible());
            EXPECT_FALSE(Program::MainFormVisible);
            ModalWindows::pressEscape(chooser);
            answered = true;
        });
    EXPECT_EQ(shown, QStringList{QStringLiteral("DriveChooser")});
    EXPECT_TRUE(answered);

    // With the chooser closed, a left click brings the window back.
    ASSERT_TRUE(VirtualDesktop::clickTrayIcon(Qt::LeftButton));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->isVisible() && !w->isMinimized(); }));
    EXPECT_TRUE(Program::MainFormVisible);
}

TEST_F(TrayDesktop, MinimizedOverTheScanDialogTheWindowAndTheDialogComeBack)
{
    if (!VirtualDesktop::inside()) {
        EXPECT_EQ(
            VirtualDesktop::run(QStringLiteral("TrayDesktop.MinimizedOverTheScanDialogTheWindowAndTheDialogComeBack"),
                                VirtualDesktop::WithTray),
            0);
        return;
    }
    bool back = false;
    const QStringList shown = ModalWindows::whileRunning(
        [&] {
            QWidget* scan = w->ToolBar3->widgetForAction(w->commandAction(10411));
            QTest::mouseClick(scan, Qt::LeftButton, {}, QPoint(scan->width() / 4, scan->height() / 2));
        },
        [&](QWidget* dialog) {
            ASSERT_TRUE(VirtualDesktop::waitForFrame(dialog));
            minimize();
            // The user looks for the program: on the icon in the tray when there is one (the
            // toolkit keeps the icon's clicks from the program while the dialog is modal),
            // else on the taskbar, whose click the window manager answers by restoring it.
            if (VirtualDesktop::trayIconWindow())
                VirtualDesktop::clickTrayIcon(Qt::LeftButton);
            else
                w->showNormal();
            EXPECT_TRUE(QTest::qWaitFor([&] { return w->isVisible() && !w->isMinimized(); }));
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible() && !dialog->isMinimized(); }));
            EXPECT_TRUE(Program::MainFormVisible);
            back = w->isVisible() && dialog->isVisible();
            ModalWindows::pressEscape(dialog);
        });
    EXPECT_EQ(shown, QStringList{QStringLiteral("ScanOptionsDialog")});
    EXPECT_TRUE(back);
    // Nothing modal is open any more: now the window goes into the tray.
    minimize();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }));
    ASSERT_TRUE(VirtualDesktop::clickTrayIcon(Qt::LeftButton));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->isVisible() && !w->isMinimized(); }));
}

// A desktop that empties the state list of a window leaving the screen, where openbox deletes
// it: the program hears from it that its window in the tray is no longer minimized, while the
// window still carries the mark "map it minimized" that the toolkit gave it when it was
// minimized. Brought back from the tray, the window comes back as it was, and is not minimized
// again, not even for a moment (it would go straight back into the tray).
TEST_F(TrayDesktop, BroughtBackFromTheTrayTheWindowStaysWhereTheDesktopForgotItWasMinimized)
{
    if (!VirtualDesktop::inside()) {
        EXPECT_EQ(
            VirtualDesktop::run(
                QStringLiteral("TrayDesktop.BroughtBackFromTheTrayTheWindowStaysWhereTheDesktopForgotItWasMinimized"),
                VirtualDesktop::WithTray),
            0);
        return;
    }
    struct MinimizedWhileShown : QObject {
        int seen = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::WindowStateChange && static_cast<QWidget*>(watched)->isMinimized() &&
                Program::MainFormVisible)
                ++seen;
            return false;
        }
    } watch;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        minimize();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isVisible() && VirtualDesktop::trayIconWindow(); }));
        // What such a desktop leaves on the window once it has taken it off the screen.
        QProcess desktop;
        desktop.start(QStringLiteral("xprop"),
                      {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("-f"),
                       QStringLiteral("_NET_WM_STATE"), QStringLiteral("32a"), QStringLiteral("-set"),
                       QStringLiteral("_NET_WM_STATE"), QString()});
        ASSERT_TRUE(desktop.waitForFinished(5000));
        ASSERT_EQ(desktop.exitCode(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isMinimized(); }));
        ASSERT_FALSE(w->isVisible());

        w->installEventFilter(&watch);
        ASSERT_TRUE(VirtualDesktop::clickTrayIcon(Qt::LeftButton));
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->isVisible() && !w->isMinimized(); }));
        // A while later it is still there, and the icon is gone.
        QTest::qWait(1500);
        w->removeEventFilter(&watch);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isMinimized());
        EXPECT_TRUE(Program::MainFormVisible);
        EXPECT_EQ(VirtualDesktop::trayIconWindow(), nullptr);
        EXPECT_EQ(watch.seen, 0) << "the window came back minimized";
    }
}
