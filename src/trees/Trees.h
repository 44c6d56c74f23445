#pragma once
// The three classification trees (categories, locations, contacts): their rows in the
// catalog, filling a tree model with its disk counts, adding, renaming and deleting nodes,
// and sorting. A window that shows a tree owns a CatTreeModel and passes it where a procedure
// works on "the window's tree"; the main window's tree is reached through ListPanes.
// Everything runs on the user-interface thread, on the program's open catalog; a tree mode
// chooses the table as ClassificationTree::table does.
//
// Questions are asked before a transaction begins, and the trees and the main window change
// only after it has committed: a failure leaves the catalog and the windows as they were.

#include <QString>
#include <QtGlobal>

class CatTreeModel;

namespace Trees {

// The comment of a new node and, for a contact, its card. Empty texts are stored as Null.
struct NodeCard {
    QString Comment;
    QString Address;
    QString PhoneHome;
    QString PhoneWork;
    QString PhoneMobile;
    QString Email;
};

// --- tree rows ---

// Adds a row named Category under the row ParentID of the tree mode and returns its ID (the
// largest ID plus one, taken by the same statement). Its Pedigree is the parent's stored
// Pedigree followed by its own segment; its Catpath the parent's path of names, "/" and
// Category (Category alone under the root). With card the comment (and for a contact the
// card) is stored too, each empty text as Null; without one they stay unset. Runs inside the
// caller's transaction, if any; a ParentID without a row adds nothing (3021).
qint32 CreateCategory(qint16 mode, qint32 ParentID, const QString& Category, const NodeCard* card = nullptr);
// The Pedigree of the insertion point of tree, from its nodes: the selected node for
// categories and locations, the root above the selected node for contacts (contacts do not
// nest). No selected node is an invalid argument (5).
QString GetPedigree(const CatTreeModel& tree, qint16 mode);
// The stored Catpath of the row Key (a number); the empty text when there is no such row or
// it has no Catpath (the roots of a new catalog).
QString GetCBName(qint32 Key, qint16 mode);

// --- fill and counts ---
// A disk counts for a node when its kind (ClassificationTree::diskKindSql) is Like the
// pattern of the drive-type filter ViewState::CurrentDType; a disk of no kind never counts.

// Rebuilds tree from the rows of the mode's table, with the counts of the filter, sorted by
// name, the root selected and expanded and no edit marker. A row whose parent is missing goes
// under the root. The main window's tree sets ViewState::CurrentNodeKey to the root's key.
void CategoryFill(CatTreeModel& tree, qint16 mode);
// The count of the root: every disk of the filter for categories and locations, wherever it
// is filed; for contacts every such disk on loan (IDB 0 or more).
qint32 RootCNT(qint16 mode);
// Recomputes the counts of tree for the mode it was filled for and the filter of the moment,
// in place: nodes, order, selection and expansion stay.
void UpdateCounters(CatTreeModel& tree);
// Whether the main window's tree holds a node with the key pKey (False without a main window).
bool IsNodeExist(const QString& pKey);

// --- adding, renaming, deleting ---
// A tree is renamed in place by one protocol in every window: CatTreeRename marks the node and
// asks the views to open the editor; the window passes a committed text (the model's
// labelEdited) to CategoryUpdate and then sets CatTreeResort; every key release, mouse press,
// focus gain and focus loss on the tree calls AfterNoLabelEdit (main window) or
// AfterNoLabelEdit2 (the others), which ends an edit left without a commit and runs the
// pending sort by name.

// A committed rename still has to be sorted into its tree by name.
inline bool CatTreeResort = false;

// Quick add: a node named lngNewCategory, lngNewLocation or lngNewContact under the selected
// node (contacts: under the root), stored at once; then it is selected and its rename starts.
// Inside a running transaction (the scan's write) the row belongs to that transaction.
void CatTreeAdd(CatTreeModel& tree, qint16 mode);
// A node named AddName (with card, the node properties dialog's comment and contact card)
// under the selected node (contacts: under the root), stored in one transaction of its own,
// then added to tree and selected; in the main window the disk list follows the selection.
// Returns the new ID. The caller holds no transaction.
qint32 CatTreeAdd2(CatTreeModel& tree, const QString& AddName, qint16 mode, const NodeCard* card = nullptr);
// Starts the in-place rename of the selected node: in the main window the disk list follows
// it first; the node is marked and shows its name alone until the edit ends.
void CatTreeRename(CatTreeModel& tree);
// Stores NewString (as typed: empty and duplicate names included) as the name of the marked
// node and the Catpath of its whole subtree, in one transaction; nothing when no node is
// marked. Then the node shows the name; in the main window NewString gets the count part
// (" (12)") and the marker is cleared. A failure rolls back and leaves the node as it was.
// Inside a running transaction (the scan's write) the change belongs to that transaction.
void CategoryUpdate(CatTreeModel& tree, qint16 mode, QString& NewString);
// Ends a rename of the main window's tree that had no commit, and runs a pending sort.
void AfterNoLabelEdit();
// The same for the tree of another window.
void AfterNoLabelEdit2(CatTreeModel& tree);
// Deletes a node of the main window's tree with its subtree: the selected node of the tree,
// or with pFromDiskList the node of the group row selected in the disk list. The root, and
// node 1 of categories and locations, are refused with a message. After the question
// (default No) one transaction deletes the subtree's search scopes, then for categories and
// locations every disk filed in the subtree (DeleteCD), for contacts every loan with one of
// its contacts (ended without a history row) and their loan history, then the nodes. After
// the commit the window follows: from the tree the next sibling (or the parent) is selected
// and listed; from the disk list the group row goes, and the contents pane is emptied when
// the row was the remembered one or fromTab is True.
void CatTreeDelete(bool pFromDiskList, bool fromTab);

// --- order ---

// Every level of the tree by name.
void SortTreeByName(CatTreeModel& tree);
// Every level of the tree by disk count, largest first; equal counts keep their order.
void SortTreeByQuantity(CatTreeModel& tree);

// --- moves ---

// Whether the node pDrop of tree (the main window's) is the node pSelf or lies below it;
// never for the root as pDrop or pSelf. Reads the tree only. A pDrop that names no node
// raises CatTreeModel::ElementNotFound.
bool SelfParent(const CatTreeModel& tree, const QString& pSelf, const QString& pDrop);

} // namespace Trees
