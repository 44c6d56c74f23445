#pragma once
// What logic outside the main window needs of its disk list, its disk contents pane and its
// tree when a disk leaves the catalog. The main window installs itself while it exists, so
// the procedures that use it stay free of widgets and can be tested without a window.

#include <QString>

class MainFormDisks {
public:
    virtual ~MainFormDisks() = default;

    // The key of the disk list's selected row (ListView2); empty when no row is selected or
    // the list has no rows.
    virtual QString selectedDiskKey() const = 0;
    // RememberedKey: the key of the disk-list row last right-clicked or dragged.
    virtual QString rememberedKey() const = 0;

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

    // The main window that exists now; nullptr before it is created and after it is gone.
    static MainFormDisks* current();
    static void install(MainFormDisks* disks);
    static void uninstall(MainFormDisks* disks);
};
