#pragma once
// The real login and access-options windows behind AccessWindows: each showing makes a new
// window, modal over the main window while it exists.

#include "access/AccessWindows.h"

class QtAccessWindows : public AccessWindows {
public:
    void showLogin(bool pModeFromMenu, bool pFullMode) override;
    void showAccessOptions() override;
};
