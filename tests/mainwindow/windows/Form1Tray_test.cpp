// The real main window on a desktop without a tray: hiding it there is refused.

#include "catalog/mMain.h"
#include "mainwindow/windows/Form1.h"

#include <QApplication>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

namespace {

TEST(MainWindowTray, HidingIsRefusedWithoutATrayAndShowRestoresTheState)
{
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "this test needs a desktop without a tray";
    Form1 window;
    window.show();
    mMain::MainFormVisible = true;
    mMain::MainFormHide();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(mMain::MainFormVisible);

    // Back from a tray (as if it had one): visible, in the remembered state.
    window.hide();
    mMain::MainFormVisible = false;
    mMain::MainFormState = vbMaximized;
    mMain::MainFormShow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(mMain::MainFormVisible);
}

} // namespace
