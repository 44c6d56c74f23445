// The real main window on a desktop without a tray: hiding it there is refused. In the tray (as
// a desktop with one puts it there), the icon's left click waits while the eject chooser is up.

#include "catalog/Program.h"
#include "mainwindow/windows/MainWindow.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>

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

} // namespace

namespace {

TEST(MainWindowTray, ALeftClickOnTheIconLeavesTheWindowInTheTrayWhileTheEjectChooserIsOpen)
{
    AssembledProgram program;
    ASSERT_TRUE(program.start());
    MainWindow* w = program.mainWindow();
    w->show();
    // In the notification area, where a desktop that has one puts it.
    w->hide();
    Program::MainFormVisible = false;
    QSystemTrayIcon* icon = w->trayIcon();

    bool answered = false;
    const QStringList shown = ModalWindows::whileRunning(
        [&] {
            // A right click on the icon, then the menu's "Eject CD": two drives, so the chooser.
            Q_EMIT icon->activated(QSystemTrayIcon::Context);
            auto* menu = w->findChild<QMenu*>(QStringLiteral("PopupTray"));
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(w->commandAction(10302)).center());
        },
        [&](QWidget* chooser) {
            Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
            QApplication::processEvents();
            EXPECT_FALSE(w->isVisible());
            EXPECT_FALSE(Program::MainFormVisible);
            ModalWindows::pressEscape(chooser);
            answered = true;
        });
    EXPECT_EQ(shown, QStringList{QStringLiteral("DriveChooser")});
    EXPECT_TRUE(answered);

    // With the chooser closed, a left click brings the window back.
    Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(Program::MainFormVisible);
}

} // namespace
