#pragma once
// What logic outside the main window needs of its disk list (ListView2), its disk contents
// pane (the folder tree TreeView1 and the file list ListView1) and its tree (CatTree): filling
// them for an opened catalog, their columns and sort orders, and emptying them when disks or
// the whole catalog leave. The main window installs itself while it exists, so the
// procedures that use it stay free of widgets and can be tested without a window. The panes
// themselves are handed out by the lists' port, ListPanes.

#include "base/Installable.h"

#include <QString>

class Snapshot;

class MainFormDisks : public Installable<MainFormDisks> {
public:
    virtual ~MainFormDisks() = default;

    // The key of the disk list's selected row (ListView2); empty when no row is selected or
    // the list has no rows.
    virtual QString selectedDiskKey() const = 0;
    // RememberedKey: the key of the disk-list row last right-clicked or dragged.
    virtual QString rememberedKey() const = 0;
    // Sets RememberedKey (emptied when the disk it names leaves the list).
    virtual void setRememberedKey(const QString& key) { Q_UNUSED(key); }

    // Selects the disk-list row with that key again, when the list still holds it.
    virtual void selectDiskRow(const QString& key) { Q_UNUSED(key); }
    // The disk list takes the keys, at once or when the main window is next active (a dialog
    // over it closes), as a click on its row gives them: the commands that act on the control
    // with the keys, the toolbar's Delete and Properties among them, act on its selected row.
    virtual void focusDiskList() { }
    // Deselects the selected row and leaves the list without a selected item.
    virtual void clearDiskSelection() = 0;
    // MenuNoBorrow: the loan commands follow the now empty selection, and the read-only
    // restrictions are applied again.
    virtual void MenuNoBorrow() = 0;
    // Removes the disk-list row with that key.
    virtual void removeDiskRow(const QString& key) = 0;
    // Empties RememberedKey, the folder tree (TreeView1) and its Tag, and the file list
    // (ListView1); sets the title of the disk contents pane to lngDiskContents; empties the
    // disk list's Tag.
    virtual void clearDiskContents() = 0;
    // UpdateCounters: recomputes from the catalog the disk counts of the tree on show.
    virtual void UpdateCounters() = 0;

    // CategoryCaption: the captions that depend on the tree shown (the classification menu,
    // its search command, the tree pane's title) for the TreeMode mode.
    virtual void CategoryCaption(qint16 mode) { Q_UNUSED(mode); }
    // CategoryFill of the window's tree (CatTree): its nodes and counts read again from the
    // catalog for the TreeMode mode, its root selected and expanded. A window without a tree
    // ignores it.
    virtual void CategoryFill(qint16 mode) { Q_UNUSED(mode); }
    // PreFillTree: shows the folder tree of the disk of a disk-list row in the contents pane
    // unless it shows it already; a group row empties the pane.
    virtual void PreFillTree(const QString& Key) { Q_UNUSED(Key); }
    // CheckTab: makes Key the drive-type filter and CKey the listed node. Only when either
    // differs from the current one, or ForceUpdate is True, it refills the disk list (with
    // IsSelected keeping the selected disk when it still belongs to the list, otherwise
    // emptying the contents pane), sets the loan commands and recomputes the tree's counts.
    virtual void CheckTab(const QString& Key, const QString& CKey, bool ForceUpdate, bool IsSelected)
    {
        Q_UNUSED(Key);
        Q_UNUSED(CKey);
        Q_UNUSED(ForceUpdate);
        Q_UNUSED(IsSelected);
    }
    // CheckCBTab: makes Key ("Categories", "Boxes", "Borrows") the tree mode of the disk list.
    // When it differs from the current one, the captions follow the mode, the disk list is
    // refilled for the current filter and node (the selected disk kept when it belongs to
    // it, otherwise the contents pane emptied) and the loan commands are set; otherwise
    // nothing happens. The caller has refilled the tree for the new mode already.
    virtual void CheckCBTab(const QString& Key) { Q_UNUSED(Key); }
    // DiskListMouseDown: True from a press on the disk list to the release, or to the end of a
    // drag that started there; while it is True, selecting a row does not show its contents.
    virtual void setDiskListMouseDown(bool down) { Q_UNUSED(down); }
    virtual bool diskListMouseDown() const { return false; }
    // The number of rows of the disk list.
    virtual int diskRowCount() const { return 0; }
    // The disk contents pane shows a folder: its folder tree has a selected node.
    virtual bool contentsShowFolder() const { return false; }
    // AddDriveRecord: adds one disk row from the current row of rstWork, which holds every
    // column of CDs and the derived columns DType, Cat, Box and Bor.
    virtual void AddDriveRecord(const Snapshot& rstWork) { Q_UNUSED(rstWork); }

    // IniToolBar2, after a catalog was opened: the view back to the category tree, all drive
    // types and the root node; a drive-type button only for the drive types in the catalog;
    // the tree and the disk list filled for the root node.
    virtual void IniToolBar2() { }
    // Empties the disk list and its Tag, and the tree and its Tag (with clearDiskContents,
    // what a closed catalog leaves of the window).
    virtual void clearDiskListAndTree() { }
    // Empties the disk list and its Tag; the tree keeps its nodes (after every disk was
    // deleted).
    virtual void clearDiskList() { }
    // IniList: the columns of the file list and the disk list, with their saved widths,
    // visibility and order.
    virtual void IniList() { }
    // The sort column and order (0 ascending, 1 descending) of the disk list and of the file
    // list, set as they are, without sorting.
    virtual void setDiskListSort(qint16 SortKey, qint16 SortOrder)
    {
        Q_UNUSED(SortKey);
        Q_UNUSED(SortOrder);
    }
    virtual void setFileListSort(qint16 SortKey, qint16 SortOrder)
    {
        Q_UNUSED(SortKey);
        Q_UNUSED(SortOrder);
    }
    // SwitchSortDisk and SwitchSort: sorts the list by column Sort; on the column that is the
    // sort column already the order is toggled. The matching Sort by command is checked; with
    // EnsVis the disk list's selected row is scrolled into view.
    virtual void SwitchSortDisk(qint16 Sort, bool EnsVis)
    {
        Q_UNUSED(Sort);
        Q_UNUSED(EnsVis);
    }
    virtual void SwitchSort(qint16 Sort) { Q_UNUSED(Sort); }
    // Makes the disk list visible.
    virtual void showDiskList() { }
};
