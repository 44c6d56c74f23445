// The real main window on a desktop without a tray: hiding it there is refused. On a desktop
// with a tray, clicked as the user clicks the icon: the window goes into the tray and comes
// back (also on a desktop that tells the program its window in the tray is no longer minimized),
// the icon takes its clicks while the eject chooser or a message of the tray is up (its left click
// waits for the chooser; its right click opens the tray menu), and a window minimized over a modal
// dialog stays where the dialog can be reached.

#include "app/ProgramLoop.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "catalog/Program.h"
#include "core/UserSettings.h"
#include "core/windows/QtPrompts.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "state/CatalogState.h"
#include "support/FakeVolumes.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/RealWindowLayers.h"
#include "support/windows/VirtualDesktop.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void minimize() { VirtualDesktop::minimize(w); }

    AssembledProgram program;
    MainWindow* w = nullptr;
};

} // namespace

// The program's own loop, the window in the tray, the tray menu's Eject CD: two drives, so the
// chooser. While it is open the icon still takes the user's clicks: a left click leaves the window
// in the tray (the chooser is what the user answers first), and the right click after it opens
// the tray menu, without the window. The menu's Eject CD then brings the open chooser forward
// rather than a second one, and its Exit ends the program with the chooser still open.
TEST_F(TrayDesktop, WhileTheEjectChooserIsOpenTheIconsLeftClickWaitsAndItsRightClickOpensTheTrayMenu)
{
    if (!VirtualDesktop::inside()) {
        EXPECT_EQ(
            VirtualDesktop::run(
                QStringLiteral(
                    "TrayDesktop.WhileTheEjectChooserIsOpenTheIconsLeftClickWaitsAndItsRightClickOpensTheTrayMenu"),
                VirtualDesktop::WithTray),
            0);
        return;
    }
    minimize();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }));
    EXPECT_FALSE(Program::MainFormVisible);

    QStringList shown;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        // A test that stopped half way ends the program all the same.
        const auto end = qScopeGuard([&] {
            if (!answered)
                w->close();
        });
        shown = ModalWindows::whileRunning(
            [&] { EXPECT_TRUE(VirtualDesktop::chooseFromTrayMenu(w->commandAction(cmd(CommandId::TrayEject)))); },
            [&](QWidget* chooser) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(chooser));
                ASSERT_TRUE(VirtualDesktop::clickTrayIcon(Qt::LeftButton));
                // The right click after it opens the menu: both clicks reached the program, the
                // left one first.
                QMenu* menu = VirtualDesktop::openTrayMenu();
                EXPECT_FALSE(w->isVisible());
                EXPECT_FALSE(Program::MainFormVisible);
                ASSERT_NE(menu, nullptr);
                EXPECT_EQ(menu->objectName(), QStringLiteral("PopupTray"));
                EXPECT_TRUE(chooser->isVisible());
                QTest::mouseClick(menu, Qt::LeftButton, {},
                                  menu->actionGeometry(w->commandAction(cmd(CommandId::TrayEject))).center());
                int choosers = 0;
                for (QWidget* window : QApplication::topLevelWidgets())
                    choosers += window->objectName() == QLatin1String("DriveChooser") && window->isVisible() ? 1 : 0;
                EXPECT_EQ(choosers, 1);
                EXPECT_FALSE(w->isVisible());
                answered = true;
                EXPECT_TRUE(VirtualDesktop::chooseFromTrayMenu(w->commandAction(cmd(CommandId::TrayExit))));
            });
    });
    // A program that never ends is killed by the parent and counts as a failure.
    EXPECT_EQ(ProgramLoop::run(), 0);
    EXPECT_EQ(shown, QStringList{QStringLiteral("DriveChooser")});
    EXPECT_TRUE(answered);
    EXPECT_FALSE(DatabaseOpen || WorkspaceOpen);
}

// The program's own loop with real message boxes on a machine without an optical drive, the
// window in the tray, the tray menu's Insert CD: the message that there is no drive. While it is
// open the icon's right click opens the tray menu without the window, and its left click brings
// the window back under the message, which stays over it within reach of the pointer.
TEST(TrayMessageDesktop, WhileATrayMessageIsOpenTheIconOpensTheTrayMenuAndBringsTheWindowBackUnderIt)
{
    if (!VirtualDesktop::inside()) {
        EXPECT_EQ(VirtualDesktop::run(QStringLiteral("TrayMessageDesktop."
                                                     "WhileATrayMessageIsOpenTheIconOpensTheTrayMenuAndBringsTheWindow"
                                                     "BackUnderIt"),
                                      VirtualDesktop::WithTray),
                  0);
        return;
    }
    RealWindowLayers layers;
    QtPrompts messages;
    Prompts::setPresenter(&messages);
    const auto restore = qScopeGuard([] { Prompts::setPresenter(nullptr); });
    FakeVolumes machine;
    UserSettings::Pref::TipOfTheDayAtStart.write(false);
    UserSettings::Pref::MinimizeToTray.write(true);
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
    ASSERT_EQ(Program::Main({QStringLiteral("tarnwick")}, QString()), Program::StartupOutcome::WithCatalog);
    auto* window = dynamic_cast<MainWindow*>(MainFormFrame::current());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    VirtualDesktop::minimize(window);
    ASSERT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }));

    QStringList shown;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        // Closed with its close box at the end, the window ends the program.
        const auto end = qScopeGuard([window] { window->close(); });
        shown = ModalWindows::whileRunning(
            [&] { EXPECT_TRUE(VirtualDesktop::chooseFromTrayMenu(window->commandAction(cmd(CommandId::TrayClose)))); },
            [&](QWidget* message) {
                EXPECT_EQ(static_cast<QMessageBox*>(message)->text(), lngNoOpticalDrive);
                ASSERT_TRUE(QTest::qWaitForWindowExposed(message));
                QMenu* menu = VirtualDesktop::openTrayMenu();
                ASSERT_NE(menu, nullptr);
                EXPECT_EQ(menu->objectName(), QStringLiteral("PopupTray"));
                EXPECT_FALSE(window->isVisible());
                QTest::keyClick(menu, Qt::Key_Escape);

                ASSERT_TRUE(VirtualDesktop::clickTrayIcon(Qt::LeftButton));
                EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible() && !window->isMinimized(); }));
                EXPECT_TRUE(Program::MainFormVisible);
                EXPECT_TRUE(message->isVisible());
                // The window shows on the screen again, and the message over it: the pointer's
                // click on its OK reaches it.
                const QPoint onWindow = window->mapToGlobal(QPoint(window->width() / 8, window->height() / 2));
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return QGuiApplication::topLevelAt(onWindow) == window->windowHandle(); }));
                QAbstractButton* ok = static_cast<QMessageBox*>(message)->button(QMessageBox::Ok);
                const QPoint okOnScreen = ok->mapToGlobal(ok->rect().center());
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return QGuiApplication::topLevelAt(okOnScreen) == message->windowHandle(); }));
                // The message has the keys too, not the window under it.
                EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == message; }));
                answered = true;
                EXPECT_TRUE(VirtualDesktop::clickAt(okOnScreen, Qt::LeftButton));
                EXPECT_TRUE(QTest::qWaitFor([&] { return !message->isVisible(); }));
            });
    });
    // A program that never ends is killed by the parent and counts as a failure.
    EXPECT_EQ(ProgramLoop::run(), 0);
    EXPECT_EQ(shown, QStringList{QStringLiteral("QMessageBox")});
    EXPECT_TRUE(answered);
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
            QWidget* scan = w->ToolBar3->widgetForAction(w->commandAction(cmd(CommandId::TbAdd)));
            QTest::mouseClick(scan, Qt::LeftButton, {}, QPoint(scan->width() / 4, scan->height() / 2));
        },
        [&](QWidget* dialog) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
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
