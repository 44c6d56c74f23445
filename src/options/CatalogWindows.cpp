#include "options/CatalogWindows.h"

namespace {
CatalogWindows*& installed()
{
    static CatalogWindows* windows = nullptr;
    return windows;
}
} // namespace

CatalogWindows* CatalogWindows::current()
{
    return installed();
}

void CatalogWindows::install(CatalogWindows* windows)
{
    installed() = windows;
}

void CatalogWindows::uninstall(CatalogWindows* windows)
{
    if (installed() == windows)
        installed() = nullptr;
}

void CatalogWindows::CatalogInformation()
{
    if (CatalogWindows* windows = current())
        windows->showCatalogInformation();
}

void CatalogWindows::CompactDialog()
{
    if (CatalogWindows* windows = current())
        windows->showCompactDialog();
}
