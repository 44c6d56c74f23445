#pragma once
// Dragging onto the main window's tree: a disk row of the disk list is filed under the
// category or location it is dropped on, a group row (a child node of the listed node) or a
// node of the tree moves with its subtree under the node it is dropped on. The tree, the disk
// list, the contents pane and the counts follow in place after the catalog has changed.
//
// Nothing is dropped in the contacts tree, in read-only mode, or when the drag started on the
// root or on node 1 of the category or location tree (the default node of new disks). The
// widgets carry out the drag with Qt's drag and drop and the MIME type TreeDropState::MimeType;
// they call these handlers, which read the view state (the tree's selected node, the disk
// list's selected row, the category mode) through ListPanes and MainFormDisks. A drag from the
// disk list starts and ends with Lists::startDiskDrag and Lists::diskDragEnded. User-interface
// thread only.

#include <QString>
#include <QtGlobal>

namespace TreeDrag {

// A drag starts in the tree, carrying TreePane::DragNodeKey.
void startTreeDrag();
// Whether a drop on the node targetKey is allowed now. Reads the tree and the disk list only,
// never the catalog.
bool dropAllowed(const QString& targetKey);
// The drop on targetKey, where dropAllowed said yes: a node from the tree, a group row or a
// disk row from the disk list. Ends with the tree's counts recomputed. A failed move leaves
// the catalog, the tree and the disk list as they were.
void dropOnTree(const QString& targetKey);
// A drag from the tree ended, dropped or not.
void treeDragEnded();

} // namespace TreeDrag
