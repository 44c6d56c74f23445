#pragma once
// The contents of one catalogued disk as a window shows them, without widgets: its folder tree
// (a FolderTreeModel), its file list (a FileListModel), the status bar's texts, the title and
// whether the tree is shown. The main window's contents pane and the disk browser each own
// one and hand it the user's actions; tests drive it headless. It is the FileListWindow
// through which the shared file-list commands reach the window.
//
// The folders are read lazily (FolderTreeModel); a folder is listed through Lists::FillList and
// sorted again in the list's column and order. Context menus are the window's: the handlers
// ask for them through popupFileList and popupFolderTree and carry out the requests a menu
// left (search, properties) after it has closed. User-interface thread.

#include "browse/FolderTreeModel.h"
#include "lists/FileListModel.h"
#include "lists/FileListWindow.h"

#include <QObject>
#include <QString>

#include <functional>

namespace DiskFolders {

// The folder-tree node on which a rename was last started; the end of the edit works from it,
// never from the tree's selection, which a context menu may have changed meanwhile.
inline QString EditedNodeKey;
// A context menu's "Search this folder" / "Search this disk": carried out by the mouse-up
// handler that showed the menu, once it has closed.
inline bool SearchRequest = false;

class DiskContents : public QObject, public Lists::FileListWindow {
    Q_OBJECT
public:
    // The file-list menu's modes: 0 no row under the pointer, 1 several rows, 2 one folder
    // row, 3 one file row.
    enum ListMenuMode { NoRow = 0, SeveralRows = 1, FolderRow = 2, FileRow = 3 };

    // list: the window's file list; window: the window (owner of what its commands open);
    // main: the main window's pane (rename, search, pane title) rather than the disk browser.
    DiskContents(Lists::FileListModel& list, QObject* window, bool main);
    ~DiskContents() override;

    FolderTreeModel& tree() { return m_tree; }
    const FolderTreeModel& tree() const { return m_tree; }

    // --- FileListWindow ---
    Lists::FileListModel& fileList() override { return m_list; }
    void setStatusText(int panel, const QString& text) override;
    QObject* windowObject() override { return m_window; }
    bool isMainWindow() const override { return m_main; }
    QString folderRootKey() const override { return m_tree.rootKey(); }
    QString selectedFolderKey() const override { return m_tree.selectedKey(); }
    QString selectedFolderKind() const override;
    void expandFolder(const QString& key) override { m_tree.expand(key); }
    void selectFolder(const QString& key) override;
    void SelectNode(const QString& key) override;
    void setViewMode(int view) override { Q_EMIT viewModeRequested(view); }
    void editSelectedFolder() override;
    bool hasFolderNode(const QString& key) const override { return m_tree.contains(key); }
    void setFolderNodeText(const QString& key, const QString& text) override
    {
        if (m_tree.contains(key))
            m_tree.setNodeText(key, text);
    }

    // --- the disk shown ---
    // FillTree: builds the root of disk IDCD's tree, sets the title and whether the tree is
    // shown, lists the root folder and expands the root. A disk without folders or files (or
    // no longer catalogued) gets no root.
    void FillTree(qint32 IDCD);
    // PreFillTree (main window): shows the disk of a disk-list row (a DiskKey) unless it is
    // shown already; a group row ("ID5E") empties the contents; "ID0" changes nothing.
    void PreFillTree(const QString& Key);
    // Empties the tree, the file list, the title and the status texts ("0"); no disk shown.
    void clearContents();
    // The disk whose tree is shown (0 none), and the folder whose entries are listed (its
    // FolderNodeKey; empty for none).
    qint32 shownDisk() const { return m_shownDisk; }
    QString shownFolder() const { return m_shownFolder; }
    QString title() const { return m_title; }
    bool hideTree() const { return m_hideTree; }
    QString statusText(int panel) const { return panel == 1 ? m_status1 : m_status2; }

    // --- the user's actions ---
    // A key on the file list: Backspace (8) lists the parent folder, Enter (13) acts as a
    // double click on the one selected row.
    void listKeyPress(int keyAscii);
    // The double click: a folder row opens its folder, a file row is opened, shown in the file
    // manager or shown in the properties window by the double-click preference.
    void listDoubleClick();
    // A mouse button released over the file list: rowUnderPointer tells whether a row lies
    // there. Returns the menu mode; with the right button the file-list menu is shown, then
    // a search request it left is carried out.
    int listMouseUp(bool rowUnderPointer, bool rightButton);
    // Focus on the list or the tree: the main toolbar's Delete and Properties follow.
    void listGotFocus();
    void treeGotFocus();
    // The tree's mouse buttons and clicks.
    void treeMouseDown(bool rightButton);
    void treeNodeClick(const QString& key);
    // A key moved the tree's selection to the node key: its folder is listed as a click lists
    // it, also while the last button that went down on the tree was the right one.
    void treeKeyMoved(const QString& key);
    void treeMouseUp(bool nodeUnderPointer, bool rightButton);
    void treeCollapse(const QString& key);
    // The requests a tree menu left: the properties window of the folder or the disk, and the
    // search window preset to a folder (main window only).
    void TreeProperties();
    void FolderSearch();
    void TreeSearch();

    // --- renaming in the catalog (main window) ---
    // F2 on the list (exactly one row selected) and on the tree (a node other than the root).
    void listRenameKey();
    void treeRenameKey();
    // The ends of an edit: the name is stored; only then does the list or the tree show it.
    // A failure leaves the stored name shown and is reported.
    void listNameEdited(const QString& key, const QString& text);
    void treeLabelEdited(const QString& key, const QString& text);

    // --- the window's side ---
    // Shows a context menu and returns after it has closed and its command ran. Without one
    // no menu is shown.
    std::function<void(int mode)> popupFileList;
    // kind: the selected node's kind ("1" folder, "2" archive); isRoot: the node is the root.
    std::function<void(const QString& kind, bool isRoot)> popupFolderTree;
    // Opens the search window preset to folder path of disk IDCD (main window).
    std::function<void(qint32 IDCD, const QString& path)> searchFolder;

Q_SIGNALS:
    void titleChanged(const QString& title);
    void hideTreeChanged(bool hide);
    void statusTextChanged(int panel, const QString& text);
    void viewModeRequested(int view);

private:
    void setTitle(const QString& title);
    void openFolderRow(qint32 IDPATHSELF);

    Lists::FileListModel& m_list;
    QObject* m_window;
    bool m_main;
    FolderTreeModel m_tree;
    qint32 m_shownDisk = 0;
    QString m_shownFolder;
    QString m_title;
    bool m_hideTree = false;
    QString m_status1;
    QString m_status2;
    bool m_rightButtonDown = false;
    QString m_rememberedKey;
};

// IsNodeExist2: whether the main window's folder tree has a node with that key; never fails.
bool IsNodeExist2(const QString& pKey);

} // namespace DiskFolders
