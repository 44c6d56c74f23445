#pragma once
// The catalog's windows that the main window's File menu opens: the catalog information
// window (CatalogInfoDialog) and the compaction dialog (CompactionDialog). The window layer installs the real
// windows while the program runs; tests install a stand-in that records what was asked and
// acts as a user would. Without one neither window is shown: no information appears and
// nothing is compacted, as when the user cancels.

#include "base/Installable.h"

class CatalogWindows : public Installable<CatalogWindows> {
public:
    virtual ~CatalogWindows() = default;

    // Shows the catalog information window (the catalog's path, its file size and the free
    // space of its drive) modally over the main window and returns when it has closed.
    virtual void showCatalogInformation() = 0;
    // Shows the compaction dialog modally over the main window and returns when it has
    // closed. The catalog is closed meanwhile; the dialog compacts the file at CatalogPath
    // with CatalogMaintenance::CompactDB when the user starts it, or closes without doing anything.
    virtual void showCompactDialog() = 0;

    // The windows as the commands open them; nothing while none are installed.
    static void CatalogInformation();
    static void CompactDialog();
};
