#include "options/CatalogWindows.h"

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
