#include "access/windows/QtAccessWindows.h"

#include "access/windows/AccessOptionsDialog.h"
#include "access/windows/LoginDialog.h"
#include "state/MainFormFrame.h"

#include <QWidget>

namespace {

QWidget* frameWindow()
{
    return dynamic_cast<QWidget*>(MainFormFrame::current());
}

} // namespace

void QtAccessWindows::showLogin(bool pModeFromMenu, bool pFullMode)
{
    LoginDialog window(frameWindow());
    window.pModeFromMenu = pModeFromMenu;
    window.pFullMode = pFullMode;
    window.exec();
}

void QtAccessWindows::showAccessOptions()
{
    AccessOptionsDialog window(frameWindow());
    window.exec();
}
