#include "access/AccessWindows.h"

#include "state/CatalogState.h"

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
