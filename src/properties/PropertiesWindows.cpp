#include "properties/PropertiesWindows.h"

namespace {
PropertiesWindows*& installed()
{
    static PropertiesWindows* windows = nullptr;
    return windows;
}
} // namespace

PropertiesWindows* PropertiesWindows::current()
{
    return installed();
}

void PropertiesWindows::install(PropertiesWindows* windows)
{
    installed() = windows;
}

void PropertiesWindows::uninstall(PropertiesWindows* windows)
{
    if (installed() == windows)
        installed() = nullptr;
}
