#pragma once
// Deleting disks from the open catalog (the part of mAccess that removes disks): a disk goes
// with its elements, its folders, its saved search scopes and its loan history. The delete
// commands of the main window, clearing the catalog and deleting a category or location node
// all remove disks through DeleteCD, inside the caller's transaction. UI thread only.

#include <QtGlobal>

namespace mAccess {

// The modes of DeleteCD. DiskMode (True): the disk IDCD, or every disk when IDCD is AllDisks.
// CategoryTree and LocationTree: every disk filed under the node IDCD of that tree or under a
// node below it. ContactTree names the third tree for SearchWhereCat.
constexpr qint16 DiskMode = -1;
constexpr qint32 AllDisks = -1;
constexpr qint16 CategoryTree = 0;
constexpr qint16 LocationTree = 1;
constexpr qint16 ContactTree = 2;

// The command that deletes the disk selected in the main window's disk list. Nothing happens
// without a selected row. While DeleteDiskWarningPref is on it first asks lngConfirmDeleteDisk
// (Yes and No, No the default); then it deletes the disk in one transaction, and only after the
// commit removes the disk from the window: the row goes, the selection is cleared and the tree
// counts are recomputed. The contents pane is emptied when the disk is the remembered one or
// fromTab is True (the Disks menu and the focused control's delete command). A failure rolls
// the transaction back, leaves the window as it was and is passed on.
void PreDeleteCD(bool fromTab);

// Deletes disks with everything that hangs on them (elements, folders, disk scopes of the
// search history, loan history), in the caller's transaction, which rolls back on error:
//   DiskMode with AllDisks: every disk, and every saved search scope (node scopes too);
//   DiskMode with n: the disk n;
//   CategoryTree or LocationTree with n: the disks whose category or location is node n or a
//   node below it.
// The trees themselves are never touched. Any other mode is an invalid argument (5).
void DeleteCD(qint32 IDCD, qint16 mode);

// Deletes the saved search scopes of the nodes of the subtree of node IDCD in the tree mode
// (CategoryTree, LocationTree or ContactTree), in the caller's transaction. Scopes of the other
// trees and disk scopes stay, also when their IDCD equals a deleted node's ID.
void SearchWhereCat(qint32 IDCD, qint16 mode);

} // namespace mAccess
