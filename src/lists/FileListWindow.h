#pragma once
// A window that shows the contents of one catalogued disk, as the list procedures see it: the
// main window's disk contents pane and the disk browser. Each has a folder tree (TreeView1),
// a file list (ListView1, a FileListModel) and a status bar, and the procedures that serve
// both windows take the window as this interface. The windows implement it; the folder tree
// itself belongs to the window (it lists a folder through SelectNode).

#include <QString>
#include <QtGlobal>

class QObject;

namespace Lists {

class FileListModel;

class FileListWindow {
public:
    virtual ~FileListWindow() = default;

    // The file list (ListView1).
    virtual FileListModel& fileList() = 0;
    // The text of a panel of the status bar: 1 the object count, 2 the total size.
    virtual void setStatusText(int panel, const QString& text) = 0;
    // The window itself (the owner of what its commands open).
    virtual QObject* windowObject() = 0;
    // The main window (MainWindow); the disk browser answers false.
    virtual bool isMainWindow() const = 0;

    // --- the folder tree (TreeView1) ---
    // The key of the tree's root node ("ID" and the disk's root folder's IDPATH), and of its
    // selected node; empty when there is none.
    virtual QString folderRootKey() const = 0;
    virtual QString selectedFolderKey() const = 0;
    // The first character of the selected node's tag: "1" a folder, "2" an archive scanned as
    // a folder; empty when no node is selected.
    virtual QString selectedFolderKind() const = 0;
    // Expands the node of a folder (its child folders appear); the node must exist.
    virtual void expandFolder(const QString& key) = 0;
    // Selects the node of a folder.
    virtual void selectFolder(const QString& key) = 0;
    // SelectNode: lists the folder of the node in the file list (FillList), unless it is
    // listed already, then sorts the list again in its column and order.
    virtual void SelectNode(const QString& key) = 0;
    // Whether the folder tree holds the node with that key.
    virtual bool hasFolderNode(const QString& key) const
    {
        Q_UNUSED(key);
        return false;
    }

    // Shows a new text on the node of a folder (or of the disk, at the root) after its
    // properties were stored; a key the tree does not hold changes nothing.
    virtual void setFolderNodeText(const QString& key, const QString& text)
    {
        Q_UNUSED(key);
        Q_UNUSED(text);
    }

    // --- the main window's file list only ---
    // The view of the file list: 0 large icons, 1 small icons, 2 list, 3 details.
    virtual void setViewMode(int view) { Q_UNUSED(view); }
    // Starts editing the name of the selected node of the folder tree.
    virtual void editSelectedFolder() { }
};

} // namespace Lists
