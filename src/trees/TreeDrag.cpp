#include "trees/TreeDrag.h"

#include "base/ErrorHandling.h"
#include "catalog/ClassificationTree.h"
#include "core/Common.h"
#include "lists/CatTreeModel.h"
#include "lists/DiskListModel.h"
#include "lists/FileListWindow.h"
#include "lists/ListColumns.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"
#include "lists/SubtreeMarks.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/TreeDropState.h"
#include "trees/NodePaths.h"
#include "trees/TreePane.h"
#include "trees/Trees.h"
#include "trees/ViewSwitch.h"

using ClassificationTree::RootKey;

namespace {

constexpr qint16 ContactTree = 2;

qint16 shownMode(const CatTreeModel& tree)
{
    return tree.mode() >= 0 ? tree.mode() : ViewSwitch::WhatCATIsChecked();
}

bool isGroupRow(const QString& key)
{
    return key.contains(u'E');
}

// The node of a group row: its key without the "E".
QString groupNode(const QString& rowKey)
{
    return rowKey.left(rowKey.indexOf(u'E'));
}

// The disk whose folders the contents pane shows (GetIDTreeRoot of its folder tree's root);
// 0 when it shows none.
qint32 shownDisk()
{
    Lists::FileListWindow* const pane = ListPanes::currentContentsPane();
    if (!pane)
        return 0;
    if (pane->selectedFolderKey().isEmpty() || pane->folderRootKey().isEmpty())
        return 0;
    Snapshot rs(CatalogDatabase, QStringLiteral("SELECT IDCD FROM Paths WHERE IDPATH = ?"),
                {Common::GetID1(pane->folderRootKey())});
    return rs.eof() ? 0 : rs.row().columnInt(0);
}

bool contentsShowDisk(MainFormDisks& window, const QString& diskKey)
{
    if (!ListPanes::currentContentsPane())
        return window.contentsShowFolder() && window.selectedDiskKey() == diskKey;
    return shownDisk() == Common::GetID1(diskKey);
}

// Case A: a node of the tree (D) onto T.
void dropNode(ErrScope& err, MainFormDisks& window, CatTreeModel& tree, qint16 mode, const QString& S, const QString& T)
{
    const QString D = TreePane::DragNodeKey;
    const QString parentD = tree.parentKey(D);
    bool before = false;
    bool after = false;
    if (Lists::SubtreeMode && D != S) {
        before = Trees::SelfParent(tree, S, D);
        after = Trees::SelfParent(tree, S, T);
    }
    ERR_LINE;
    NodePaths::MoveCategory(parentD, T, ClassificationTree::segment(D), mode);
    // The catalog has changed: the views follow.
    if (before && !after) {
        if (window.diskRowCount() > 0) {
            ERR_LINE;
            NodePaths::DiskMigration(D, true);
        }
        ERR_LINE;
        SubtreeMarks::CatTreeChangeNonSelectedIcon(tree, D, false);
    } else if (after && !before) {
        ERR_LINE;
        NodePaths::DiskMigration(D, false);
        ERR_LINE;
        SubtreeMarks::CatTreeChangeNonSelectedIcon(tree, D, true);
    }
    // Every listed disk of the moved subtree shows its new path: also with the root listed, and
    // with a listed node inside the subtree, where the disks stay listed.
    ERR_LINE;
    Lists::UpdateMovedSubtreeInList(D);
    const QString groupKey = ClassificationTree::segment(D);
    if (!Lists::SubtreeMode && S != RootKey && parentD == S) {
        if (window.selectedDiskKey() == groupKey && window.diskRowCount() > 0)
            window.clearDiskSelection();
        ERR_LINE;
        window.removeDiskRow(groupKey);
    }
    if (T == S) {
        ERR_LINE;
        Lists::AddCatRecord(D, tree.indexOf(D).data(Qt::DisplayRole).toString());
    }
    ERR_LINE;
    tree.moveNode(D, T);
    Trees::SortTreeByName(tree);
    tree.select(S);
}

// Case B: the group row G of the disk list onto T.
void dropGroupRow(ErrScope& err, MainFormDisks& window, CatTreeModel& tree, qint16 mode, const QString& S,
                  const QString& T, const QString& G)
{
    ERR_LINE;
    NodePaths::MoveCategory(S, T, G, mode);
    ERR_LINE;
    tree.moveNode(groupNode(G), T);
    if (G == window.rememberedKey())
        window.setRememberedKey(QString());
    if (window.diskRowCount() > 0)
        window.clearDiskSelection();
    ERR_LINE;
    window.removeDiskRow(G);
    Trees::SortTreeByName(tree);
}

// Case C: the disk row K of the disk list onto T.
void dropDisk(ErrScope& err, MainFormDisks& window, qint16 mode, const QString& S, const QString& T, const QString& K)
{
    const qint32 target = Common::GetID1(T);
    const qint32 IDCD = Common::GetID1(K);
    ERR_LINE;
    const bool stays = NodePaths::IsWithinCategory(target, IDCD);
    ERR_LINE;
    CatalogDatabase.execute(
        QStringLiteral("UPDATE CDs SET %1 = ? WHERE IDCD = ?").arg(ClassificationTree::linkColumn(mode)),
        {target, IDCD});
    if (S == RootKey || stays) {
        if (Lists::DiskListModel* const list = ListPanes::currentDiskList()) {
            ERR_LINE;
            list->setClassification(K, mode == 0 ? Lists::DiskColumn::Category : Lists::DiskColumn::Box,
                                    Trees::GetCBName(target, mode));
        }
        return;
    }
    if (K == window.rememberedKey())
        window.setRememberedKey(QString());
    ERR_LINE;
    if (contentsShowDisk(window, K)) {
        ERR_LINE;
        window.clearDiskContents();
        if (window.diskRowCount() > 0)
            window.clearDiskSelection();
    }
    ERR_LINE;
    window.removeDiskRow(K);
}

} // namespace

namespace TreeDrag {

void startTreeDrag()
{
    ErrScope err("MainWindow.startTreeDrag(data,AllowedEffects)");
    try {
        const QString D = TreePane::DragNodeKey;
        const CatTreeModel* const tree = ListPanes::currentTree();
        const qint16 mode = tree ? shownMode(*tree) : ViewSwitch::WhatCATIsChecked();
        if (D == RootKey || (D == Common::NodeKey(ClassificationTree::DefaultID) && mode != ContactTree))
            return;
        TreeDropState::TreeDragFromTree = true;
        TreeDropState::TreeAcceptsDrops = !ReadOnlyMode;
    } catch (...) {
        err.handle();
    }
}

bool dropAllowed(const QString& T)
{
    ErrScope err("MainWindow.dropAllowed(Data,Effect,Button,Shift,x,y,State)", T);
    try {
        MainFormDisks* const window = MainFormDisks::current();
        const CatTreeModel* const tree = ListPanes::currentTree();
        if (!TreeDropState::TreeAcceptsDrops || !window || !tree || T.isEmpty() || !tree->contains(T))
            return false;
        if (shownMode(*tree) == ContactTree)
            return false;
        if (TreeDropState::TreeDragFromTree) {
            const QString D = TreePane::DragNodeKey;
            if (!tree->contains(D) || T == tree->parentKey(D))
                return false;
            ERR_LINE;
            return !Trees::SelfParent(*tree, D, T);
        }
        const QString S = tree->selectedKey();
        const QString row = window->selectedDiskKey();
        if (row.isEmpty())
            return false;
        const bool group = isGroupRow(row);
        if (!(T != S || (!group && Lists::SubtreeMode)))
            return false;
        if (T == RootKey && !group)
            return false;
        if (group) {
            const QString node = groupNode(row);
            if (!tree->contains(node))
                return false;
            ERR_LINE;
            return !Trees::SelfParent(*tree, node, T);
        }
        return true;
    } catch (...) {
        err.handle();
        return false;
    }
}

void dropOnTree(const QString& T)
{
    ErrScope err("MainWindow.dropOnTree(Data,Effect,Button,Shift,x,y)", T);
    try {
        MainFormDisks* const window = MainFormDisks::current();
        CatTreeModel* const tree = ListPanes::currentTree();
        if (!window || !tree || !dropAllowed(T))
            return;
        const qint16 mode = shownMode(*tree);
        const QString S = tree->selectedKey();
        if (TreeDropState::TreeDragFromTree) {
            dropNode(err, *window, *tree, mode, S, T);
        } else {
            const QString row = window->selectedDiskKey();
            if (isGroupRow(row))
                dropGroupRow(err, *window, *tree, mode, S, T, row);
            else
                dropDisk(err, *window, mode, S, T, row);
        }
        ERR_LINE;
        window->UpdateCounters();
    } catch (...) {
        err.handle();
    }
}

void treeDragEnded()
{
    TreeDropState::TreeAcceptsDrops = false;
}

} // namespace TreeDrag
