#pragma once
// The view state of the main window: which tree it shows, which drive type its disk list is
// filtered by, and which node of the tree it lists, with the routines that change it. The
// variables are program-wide, read and written on the user-interface thread only; empty
// until the first catalog is opened. The routines reach the window through MainFormFrame
// (the commands) and MainFormDisks (the tree, the disk list, the contents pane) and do
// nothing to a window that is not there.

#include <QString>
#include <QtGlobal>

namespace mToolBar {

// The tree shown: "Categories", "Boxes" (locations) or "Borrows" (contacts).
inline QString CurrentTreeMode;
// The drive-type filter of the disk list: "ALL" or a DriveTypeCode ("FOLDER" included).
inline QString CurrentDType;
// The key of the node whose disks the disk list shows; "ID0" is the root.
inline QString CurrentNodeKey;

// GroupChange: the radio check of one toolbar group. A tree-mode button checks itself and
// unchecks the other two; any other id does so among the drive-type buttons.
void GroupChange(qint32 ButtonID);

// After a catalog was opened: categories, all drive types and the root node; the tree
// filled, the saved category mode applied, a drive-type button for each drive type present
// in the catalog, and the disk list of the root.
void IniToolBar2();

// Makes Key the drive-type filter and CKey the listed node and refills the disk list, unless
// both are unchanged and ForceUpdate is False. The selected row stays selected when
// IsSelected is True and either ForceUpdate is True or the change cannot have taken it out
// of the list; otherwise the contents pane is emptied.
void CheckTab(const QString& Key, const QString& CKey, bool ForceUpdate, bool IsSelected);

// Switches the disk list to the tree Key ("Categories", "Boxes", "Borrows"); the caller has
// checked its button and filled its tree. A selected disk stays when the new tree lists it.
void CheckCBTab(const QString& Key);

// The shown tree as a TreeMode: 0 when the categories button is checked, else 1 when the
// locations button is, else 2.
qint16 WhatCATIsChecked();

// The command of a toolbar key word ("Categories", "ALL", "Delete", ...); 0 for any other
// word (the comparison is exact).
qint32 GetNewTabKey(const QString& pOldKey);

// ViewMainSwich: switches the view to a key word: a tree-mode word fills that tree and lists
// it, a drive-type word filters the list; then the commands are re-evaluated (MenuUpdate).
void ViewMainSwich(const QString& Key);

} // namespace mToolBar

namespace mCommon {
// The captions that name the shown tree: the Categories menu (299), its search command (209)
// and the tree pane's title, for TreeMode mode (any value above 1 is contacts).
void CategoryCaption(qint16 mode);
} // namespace mCommon
