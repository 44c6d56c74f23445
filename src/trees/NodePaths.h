#pragma once
// The paths of the classification trees' nodes: the Catpath of the tree rows (the names from
// the first level below the root down to a node, joined by "/"), moving a subtree under another
// node, and the tests that tell how the main window's disk list follows a move or a re-filed
// disk (whether a node lies in another's subtree). Everything runs on the
// user-interface thread, on the program's open catalog (CatalogState.h); a tree mode chooses
// the table as ClassificationTree::table does.

#include <QString>
#include <QtGlobal>

namespace NodePaths {

// --- Catpath upkeep ---
// Catpath is derived from the names along a row's Pedigree: it is stored again for a whole
// subtree when a name on its path changes, for every moved row, and for every row when the
// catalog is upgraded (catalog/Catpaths.h stores them). A level whose row is missing
// contributes an empty name ("A//C"); a "/" inside a name is kept as it is.

// The Catpath that Pedigree describes, from the names stored now: the empty text for the
// root ("ID0E"). A Pedigree that names no level below the root but is not "ID0E" (an empty
// text, for example) is an invalid argument (5); a level that is no number a type mismatch.
QString UpdateCatPath(const QString& Pedigree, qint16 mode);
// Stores the Catpath of the node whose segment is pThis ("ID5E") and of its whole subtree,
// with one statement inside the caller's transaction (it opens none). A row whose Pedigree
// is damaged keeps its Catpath.
void UpdateCatPaths(const QString& pThis, qint16 mode);
// The Name of the row ID, or the empty text when no row has that ID (or its Name is Null).
QString GetCatNameByID(qint32 ID, qint16 mode);

// --- moving a subtree ---

// Moves the node whose segment is pThis ("ID5E"), with its whole subtree, from its parent
// pFrom ("ID2") under the node pTo ("ID1") of the tree mode, in one transaction of its own
// (the caller holds none): the moved node's IDPARENT, and the Pedigree and Catpath of every
// row of the subtree, each rewritten by one statement. Disks stay filed under their nodes.
// Nothing changes, and the error is passed on, when pTo has no row (3021), when pFrom is not
// the moved node's stored parent, when the moved node is the root or pTo lies in the moved
// subtree (5), or when a write fails.
void MoveCategory(const QString& pFrom, const QString& pTo, const QString& pThis, qint16 mode);

// --- what the disk list shows ---
// The tests compare with the node selected in the main window's tree (ListPanes); with
// no main window or no selected node they are False. A node or disk whose row is missing is
// not within any node.

// In advanced mode (SubtreeMode): whether disk pIDCD, filed now under a node of the main
// window's tree mode, and node pCategoryID both lie in the subtree of the selected node. Asked
// before a disk is re-filed under pCategoryID: the disk was listed and stays listed. False in
// normal mode.
bool IsWithinCategory(qint32 pCategoryID, qint32 pIDCD);
// Whether the node pCategoryKey of the tree mode belongs to what the disk list shows: in
// normal mode it is the selected node; in advanced mode it lies in the selected node's
// subtree. False for an empty key.
bool IsWithinCategory2(const QString& pCategoryKey, qint16 mode);
// In advanced mode: whether both nodes lie in the selected node's subtree. False in normal
// mode and for an empty key.
bool IsWithinCategory3(const QString& pOldCategoryKey, const QString& pNewCategoryKey, qint16 mode);

// Removes from the main window's disk list (pRemove True) or adds to it (False) the disks
// filed anywhere in the subtree of the node pKey of the main window's tree, as far as they
// pass the drive-type filter (ViewState::CurrentDType). Removing the selected disk while the
// contents pane shows one of its folders empties the pane; adding to an empty list leaves it
// without a selected row.
void DiskMigration(const QString& pKey, bool pRemove);

} // namespace NodePaths
