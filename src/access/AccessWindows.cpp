#include "access/AccessWindows.h"

#include "catalog/CatalogState.h"

namespace {
AccessWindows*& installed()
{
    static AccessWindows* windows = nullptr;
    return windows;
}
} // namespace

AccessWindows* AccessWindows::current()
{
    return installed();
}

void AccessWindows::install(AccessWindows* windows)
{
    installed() = windows;
}

void AccessWindows::uninstall(AccessWindows* windows)
{
    if (installed() == windows)
        installed() = nullptr;
}

void AccessWindows::Login(bool pModeFromMenu, bool pFullMode)
{
    LoginAccepted = false;
    if (AccessWindows* windows = current())
        windows->showLogin(pModeFromMenu, pFullMode);
}

void AccessWindows::AccessOptions()
{
    if (AccessWindows* windows = current())
        windows->showAccessOptions();
}
