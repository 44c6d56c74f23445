#pragma once
// The drag under way onto the main window's tree: what a drag carries and whether the tree
// takes it. The tree pane and the disk list start such drags; the tree's drop handlers
// (TreeDrag) read this state. User-interface thread only.

#include <QString>

namespace TreeDropState {

// The MIME type of a drag from the tree or the disk list: the dragged key as UTF-8 text. A
// drag without it (from another program) is never accepted.
inline const QString MimeType = QStringLiteral("application/x-tarnwick-catalog-key");

// The running drag started in the tree (True) or in the disk list (False).
inline bool TreeDragFromTree = false;
// The tree accepts drops: a drag from the tree (not on the root or node 1) or from the disk
// list runs, and the catalog is not read-only.
inline bool TreeAcceptsDrops = false;

} // namespace TreeDropState
