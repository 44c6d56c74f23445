#pragma once
// The panes of the main window that the list procedures fill and read: its tree (CatTree),
// its disk list (ListView2) and its disk contents pane with the file list (ListView1). The
// main window installs itself while it exists, beside MainFormDisks; a test installs a window
// of its own. Without one installed, or while the window has no such pane, they are nullptr.

#include "base/Installable.h"

class CatTreeModel;
namespace Lists {
class DiskListModel;
class FileListWindow;
} // namespace Lists

class ListPanes : public Installable<ListPanes> {
public:
    virtual ~ListPanes() = default;

    virtual CatTreeModel* catTree() { return nullptr; }
    virtual Lists::DiskListModel* diskList() { return nullptr; }
    virtual Lists::FileListWindow* contentsPane() { return nullptr; }

    // The pane of the installed window; nullptr without one.
    static CatTreeModel* currentTree()
    {
        ListPanes* const panes = current();
        return panes ? panes->catTree() : nullptr;
    }
    static Lists::DiskListModel* currentDiskList()
    {
        ListPanes* const panes = current();
        return panes ? panes->diskList() : nullptr;
    }
    static Lists::FileListWindow* currentContentsPane()
    {
        ListPanes* const panes = current();
        return panes ? panes->contentsPane() : nullptr;
    }
};
