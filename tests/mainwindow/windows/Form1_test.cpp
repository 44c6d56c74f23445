// The main window starts headless with the application title as its caption.

#include "core/AppInfo.h"
#include "mainwindow/windows/Form1.h"

#include <QApplication>

#include <gtest/gtest.h>

TEST(MainWindow, ShowsWithTheApplicationTitle)
{
    Form1 window;
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), AppInfo::AppTitle);
    EXPECT_EQ(window.objectName(), QStringLiteral("Form1"));
}
