#include "scan/ScanDialogs.h"

namespace {
ScanDialogs*& installed()
{
    static ScanDialogs* dialogs = nullptr;
    return dialogs;
}
} // namespace

ScanDialogs* ScanDialogs::current()
{
    return installed();
}

void ScanDialogs::install(ScanDialogs* dialogs)
{
    installed() = dialogs;
}

void ScanDialogs::uninstall(ScanDialogs* dialogs)
{
    if (installed() == dialogs)
        installed() = nullptr;
}
