#pragma once
// The two windows of the access modes as the logic that opens them needs them: the login
// window, which asks for the password of an access mode, and the access-options window, which
// sets the passwords and the default mode. The window layer installs the real windows while
// the program runs; tests install a stand-in that answers as a user would. Without one, a
// login counts as cancelled and the options are not shown.

#include "base/Installable.h"

class AccessWindows : public Installable<AccessWindows> {
public:
    virtual ~AccessWindows() = default;

    // Shows the login window modally and returns when it has closed. pModeFromMenu: opened to
    // switch the access mode from the menu, with the mode pFullMode preselected; otherwise the
    // catalog's default mode is preselected. The window grants a mode only through
    // AccessPasswords::AcceptLogin, and every other ending leaves LoginAccepted False.
    virtual void showLogin(bool pModeFromMenu, bool pFullMode) = 0;
    // Shows the access-options window modally and returns when it has closed.
    virtual void showAccessOptions() = 0;

    // The login as every opener uses it: LoginAccepted is False unless the window ends with a
    // valid password, whatever an earlier login left.
    static void Login(bool pModeFromMenu, bool pFullMode);
    static void AccessOptions();
};
