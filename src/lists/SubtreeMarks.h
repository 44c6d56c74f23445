#pragma once
// Marking a subtree of the main window's tree: in advanced category mode the subtree the disk
// list shows carries the marked picture of the tree's mode.

#include <QString>

class CatTreeModel;

namespace SubtreeMarks {

// Gives the node ParentNode of tree and every node below it the marked picture of the tree's
// mode (CATSEL for categories, BOXSEL for locations) when pSelect is True, the plain one (CAT,
// BOX) when it is False; contacts keep BOR either way, and the root keeps its own picture.
// The main window marks the listed subtree so in advanced category mode.
void CatTreeChangeNonSelectedIcon(CatTreeModel& tree, const QString& ParentNode, bool pSelect);
// Gives every node below ParentNode the plain picture of the tree's mode, except the child of
// ParentNode whose key is pKey, with its whole subtree (deeper down nothing is spared).
// ParentNode keeps its own picture. With the marking of the new node after it, the main window
// moves the marking to the subtree it lists.
void CatTreeRestoreNonSelectedIcon(CatTreeModel& tree, const QString& ParentNode, const QString& pKey);

} // namespace SubtreeMarks
