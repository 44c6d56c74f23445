#include "optical/OpticalDialogs.h"

namespace {

OpticalDialogs*& installed()
{
    static OpticalDialogs* dialogs = nullptr;
    return dialogs;
}

} // namespace

OpticalDialogs* OpticalDialogs::current()
{
    return installed();
}

void OpticalDialogs::install(OpticalDialogs* dialogs)
{
    installed() = dialogs;
}

void OpticalDialogs::uninstall(OpticalDialogs* dialogs)
{
    if (installed() == dialogs)
        installed() = nullptr;
}
