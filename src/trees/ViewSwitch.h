#pragma once
// The two view choices of the main window: the tree it shows (categories, locations,
// contacts) and the drive-type filter of its disk list. Each is a group of checkable commands
// (toolbar buttons and View menu items) with exactly one check mark; the marks of the
// tree-mode group are the record of the tree mode. The main window's commands are reached
// through MainFormFrame, its tree through ListPanes and the rest of it through MainFormDisks;
// without a main window nothing happens. User-interface thread only.

#include <QString>
#include <QtGlobal>

namespace ViewSwitch {

// The tree mode the main window shows, read from the check marks: 0 while the categories
// button (TbCategories) is checked, else 1 while the locations button (TbLocations) is, else 2.
qint16 WhatCATIsChecked();
// The toolbar command of a key word ("Categories" TbCategories, "Boxes" TbLocations, "Borrows"
// TbContacts, "ALL" TbAllTypes ... "UNKNOWN" TbUnknown, and the other buttons of the main
// toolbar); 0 for any other word. Case counts.
qint32 GetNewTabKey(const QString& pOldKey);
// The key word of a tree mode: "Categories", "Boxes", "Borrows".
QString treeModeKey(qint16 mode);

// Keeps the marks of a group exclusive: for a tree-mode button the three tree-mode commands
// get the mark exactly when they are ButtonID, the drive types keep theirs; for any other
// identifier the nine drive-type commands do (so one outside both groups unmarks them all).
void GroupChange(qint32 ButtonID);
// Switches the view by key word: the check mark goes to its button, then a tree-mode word
// rebuilds the tree of that mode and lists its root, a drive-type word filters the disk list
// of the listed node; then the commands are evaluated again (MenuUpdate).
void ViewMainSwich(const QString& Key);

// The toolbar buttons through the dispatcher: a tree-mode button (TbCategories, TbLocations,
// TbContacts) or a drive-type button (TbAllTypes to TbUnknown), followed by MenuUpdate.
void toolbarTreeMode(qint32 ButtonID);
void toolbarDriveType(qint32 ButtonID);

// The View menu's commands; each shows an error in the error window and goes on.
void showCategoryTree();
void showLocationTree();
void showLoanTree();
void showAllDrives();
void showFloppyDisks();
void showFixedDisks();
void showNetworkDrives();
void showOpticalDisks();
void showRemovableDisks();
void showRamDisks();
void showFolders();
void showUnknownDrives();
// Refills the disk list for the current filter and node, and the tree's counts, even when
// neither changed.
void refreshView();

} // namespace ViewSwitch
