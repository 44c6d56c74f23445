#pragma once
// The disk list pane of the main window (ListView2): what its events do. The window's disk
// list, tree and contents pane are reached through ListPanes, the rest of the window through
// MainFormDisks and the commands through MainFormFrame; the view calls these with what it saw
// (the button, whether a row lies under the pointer), so everything here runs without a widget.
// Each handler shows an unexpected error in the error window and goes on. User-interface thread
// only.
//
// A left click: the press remembers the selection and marks the button down, the selection
// change of that click fills nothing, the release shows the contents of the row now
// selected. A selection made with the keys shows the row's contents at once. A right click:
// the press selects the row under the pointer (the view does), the release shows the disk
// list's menu for it, carries out the requests its command left, and gives the earlier
// selection back.

#include <QString>
#include <QtGlobal>

#include <functional>

namespace DiskListPane {

// RightButtonDown: the last button pressed on the disk list was the right one.
inline bool RightButtonDown = false;

// A disk-list key of a group row (a node's row, "ID5E"); any other key names a disk.
bool isGroupRow(const QString& key);
// The node key of a group row: its key without the "E".
QString nodeKeyOfGroupRow(const QString& key);

// A double click: on a group row its node becomes the tree's selected node and is listed.
void openGroupRow();
// A character key: Backspace (8) lists the parent of the tree's selected node (nothing at
// the root); every other key is left to the list.
void diskListKeyPressed(int KeyAscii);
// The list got the focus: the main toolbar's Properties is enabled for a selected row, Delete
// too unless the catalog is read-only; both are disabled otherwise.
void enableDiskListCommands();
// A press: RememberedKey takes the selected row's key (empty for none), DiskListMouseDown is
// set, RightButtonDown records whether it was the right button.
void diskListPressed(Qt::MouseButton Button);
// A row became the chosen row (key): its contents are shown unless a button is down; the
// loan commands and the commands follow.
void showChosenDisk(const QString& key);
// A release: over a row, the left button shows the contents of the selected row; the right
// button shows the menu through showMenu (which returns once the menu has closed and its
// command ran), then runs executors (the requests the menu's command left), then gives the
// selection back (unless the menu's command added a disk). Always: MenuUpdate, and both button flags
// cleared.
void diskListReleased(Qt::MouseButton Button, bool rowUnderPointer, const std::function<void()>& showMenu,
                      const std::function<void()>& executors);

} // namespace DiskListPane
