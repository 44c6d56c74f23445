#pragma once
// The tree pane of the main window: what its tree's events and the Categories menu (which is
// also the tree's context menu) do. The window's tree is ListPanes::currentTree(), the
// commands are reached through MainFormFrame; the pane widget calls these with what it saw
// (the button, the key of the node under the pointer), so everything here runs without a
// widget. The event handlers and the menu commands show an unexpected error in the error
// window and go on. User-interface thread only.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace TreePane {

// The NodeKey of the node under the left button at the last press on the tree: the node a
// drag from the tree carries. A press of another button, or on empty space, leaves it.
inline QString DragNodeKey;

// --- events of the tree ---

// A click on a node lists its disks (CheckTab); the node listed already refills nothing.
void listNodeDisks(const QString& key);
// A node was collapsed; when it is the selected node now (the selection lay below it), its
// disks are listed.
void nodeCollapsed(const QString& key);
// A press: a pending rename ends; the left button records DragNodeKey. The right button on a
// node makes that node the selected and listed one, so that the context menu's commands act
// on the node the user clicked. keyAtPointer is empty on empty space.
void treePressed(Qt::MouseButton Button, const QString& keyAtPointer);
// A release: the right button shows the Categories menu through showMenu (which returns once
// the menu has closed), with Rename, Delete, the search and Properties hidden on empty space
// and the search hidden on the root; afterwards all ten are visible again, and the commands
// are evaluated again (unless no catalog is open).
void treeReleased(Qt::MouseButton Button, const QString& keyAtPointer, const std::function<void()>& showMenu);
// The commands hidden in the context menu for a release over that node (empty: empty space).
QList<qint32> contextHiddenCommands(const QString& keyAtPointer);
// F2 renames the selected node, unless the catalog is read-only.
void treeKeyPressed(int key);
void treeKeyReleased();
// Focus: the main toolbar's properties button enabled and its delete button enabled unless
// the catalog is read-only, both disabled for an empty tree; a pending rename ends.
void enableTreeCommands();
void treeFocusLost();
// A committed name edit of the marked node (the model's labelEdited): stored, the listed
// disks' classification cells rewritten, and the tree sorted by name at the next event.
// NewString receives the count part of the node's text.
void storeEditedNodeName(QString& NewString);

// --- the Categories menu ---

void quickAddNode();
// The node properties dialog for a new node of the tree shown.
void addChildNode();
// The root cannot be renamed (a message says so); any other selected node starts its rename.
void renameNode();
void deleteNode();
void sortNodesByName();
void sortNodesByCount();
void switchToNormalMode();
void switchToAdvancedMode();
// The node properties dialog for the selected node.
void openNodeProperties();

// The scope of a search within the node of ViewState::CurrentNodeKey: the node with its
// subtree, or the whole catalog (inCategory False) while the root is listed.
struct SearchScope {
    bool pInCat = false;
    qint16 pCatMode = 0;
    qint32 pIDCD = 0;
    QString pPath;
};
SearchScope categorySearchScope();

// --- for other windows ---

// The node properties dialog for row pID of the tree shown; pFromDiskList: opened for the
// group row selected in the disk list.
void GetCatProperties(qint32 pID, bool pFromDiskList);
// After another window created nodes: when the main window shows a tree of a kind that was
// created, the tree is rebuilt with fresh counts and the node selected before is selected
// (and listed in CurrentNodeKey) again, marked in advanced mode. The disk list stays.
void UpdateMainCatTree(bool AddCat, bool AddBor, bool AddBox);

} // namespace TreePane
