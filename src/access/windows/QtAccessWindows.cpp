#include "access/windows/QtAccessWindows.h"

#include "access/windows/Form24.h"
#include "access/windows/Form25.h"
#include "mainwindow/MainFormFrame.h"

#include <QWidget>

namespace {

QWidget* frameWindow()
{
    return dynamic_cast<QWidget*>(MainFormFrame::current());
}

} // namespace

void QtAccessWindows::showLogin(bool pModeFromMenu, bool pFullMode)
{
    Form24 window(frameWindow());
    window.pModeFromMenu = pModeFromMenu;
    window.pFullMode = pFullMode;
    window.exec();
}

void QtAccessWindows::showAccessOptions()
{
    Form25 window(frameWindow());
    window.exec();
}
