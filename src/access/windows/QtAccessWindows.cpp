#include "access/windows/QtAccessWindows.h"

#include "access/windows/AccessOptionsDialog.h"
#include "access/windows/LoginDialog.h"
#include "core/windows/WindowParts.h"

#include <QWidget>

void QtAccessWindows::showLogin(bool pModeFromMenu, bool pFullMode)
{
    LoginDialog window(WindowParts::frameWindow());
    window.pModeFromMenu = pModeFromMenu;
    window.pFullMode = pFullMode;
    window.exec();
}

void QtAccessWindows::showAccessOptions()
{
    AccessOptionsDialog window(WindowParts::frameWindow());
    window.exec();
}
