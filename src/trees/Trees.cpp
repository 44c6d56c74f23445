/*
 * Moves classification data between the catalog's tables and the CatTreeModel that shows them. A
 * fill reads a table's rows, counts the disks of the current drive-type filter and hands both to
 * the model; a recount repeats only the counting. Adding, renaming and deleting write rows first
 * and update the model after the commit. An in-place rename spans several calls that share the
 * model's edit marker and CatTreeResort: one marks the node, one stores the text, and a last one
 * clears the marker and runs the pending sort. A model whose showsCounts() is true is treated as
 * the main window's.
 */
#include "trees/Trees.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "base/RunTimeErrors.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ClassificationTree.h"
#include "core/Common.h"
#include "lists/CatTreeModel.h"
#include "lists/ListPanes.h"
#include "platform/DbError.h"
#include "platform/JetValues.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/ViewState.h"
#include "trees/NodePaths.h"

#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcTrees, "tarnwick.trees")

using ClassificationTree::table;

using Jet::textOrNull;

// The condition that a disk's kind is Like the pattern of the drive-type filter, with its
// value to bind. The filter is a drive-type code or "*": "*" takes any kind at all, and a
// code without wildcards is Like only itself (in any letter case), which spares calling the
// pattern matcher once per disk.
struct KindFilter {
    // A condition on CDs, ready to follow WHERE; its placeholders, if it has any, match values in
    // order.
    QString sql;
    QVariantList values;
};
KindFilter kindFilter()
{
    const QString pattern = ClassificationTree::driveTypePattern(ViewState::CurrentDType);
    // With "*" the test is only that the disk has a kind at all: it is a folder or its DriveType
    // is set. A disk with neither is left out here, as it is by the other two forms, where a Null
    // kind matches nothing.
    if (pattern == QLatin1String("*"))
        return {QStringLiteral("(CDs.IsFolder <> 0 OR CDs.DriveType IS NOT NULL)"), {}};
    const QString kind = ClassificationTree::diskKindSql();
    // The characters that mean something to Like. A pattern holding one of them has to go through
    // the matcher; a plain code can be compared with "=".
    static const QRegularExpression wildcards(QStringLiteral("[*?#\\[]"));
    if (pattern.contains(wildcards))
        return {kind + QStringLiteral(" Like ?"), {pattern}};
    return {kind + QStringLiteral(" = ? COLLATE NOCASE"), {pattern}};
}

// The disks of the filter per node of the tree mode (by the link column's value), counted in
// one pass over CDs, and the root count taken from the same pass. Counting here is cheaper
// than SQL's GROUP BY, which sorts every disk by its node first.
struct DiskCounts {
    // Disks filed directly under a node, without those of its subtree; an ID that is absent has no
    // disks.
    QHash<qint32, qint64> own;
    // Not the sum of own: unfiled disks are added here for categories and locations, and negative
    // links are left out for contacts.
    qint64 root = 0;
};
DiskCounts countDisks(qint16 mode)
{
    const KindFilter filter = kindFilter();
    const QString link = ClassificationTree::linkColumn(mode);
    Statement rs = CatalogDatabase.prepare(QStringLiteral("SELECT %1 FROM CDs WHERE %2").arg(link, filter.sql));
    rs.bindAll(filter.values);
    const bool contacts = mode != CatalogMaintenance::CategoryTree && mode != CatalogMaintenance::LocationTree;
    DiskCounts counts;
    while (rs.step()) {
        if (rs.columnIsNull(0)) {
            // A disk filed nowhere counts at the root, but it is never on loan.
            if (!contacts)
                ++counts.root;
            continue;
        }
        const qint64 id = rs.columnInt64(0);
        // For contacts a negative link means the disk is not on loan (CatTreeDelete writes -1 when
        // it ends a loan), so it must not raise the root count. For the other trees any link
        // counts, even one that names no node.
        if (!contacts || id >= 0)
            ++counts.root;
        // Without the range test the cast would wrap: a link of 4294967297 would become 1 and be
        // counted for node 1. Such a disk still counts at the root.
        if (id >= std::numeric_limits<qint32>::min() && id <= std::numeric_limits<qint32>::max())
            ++counts.own[qint32(id)];
    }
    return counts;
}

MainFormDisks* mainWindow()
{
    return MainFormDisks::current();
}

// Where a new node goes: under the selected node, or for contacts under the root.
QString insertionKey(const CatTreeModel& tree, qint16 mode)
{
    const QString selected = tree.selectedKey();
    if (mode != CatalogMaintenance::CategoryTree && mode != CatalogMaintenance::LocationTree) {
        // Contacts do not nest, so a selected contact stands for the top-level node above it. With
        // nothing selected the root is used if the tree has one, which is why a contact can be
        // added without a selection while a category or location cannot.
        if (!selected.isEmpty())
            return tree.topLevelKey(selected);
        return tree.contains(ClassificationTree::RootKey) ? ClassificationTree::RootKey : QString();
    }
    return selected;
}

// Where a new node's row is written: in a transaction of its own (refused inside another), or
// also inside a running transaction, to which the row then belongs.
enum class NodeWrite { OwnTransaction, JoinRunning };

// Stores a new node under the insertion point, then adds it to tree and selects it. Returns
// its ID.
qint32 addNewNode(CatTreeModel& tree, qint16 mode, const QString& name, const Trees::NodeCard* card, NodeWrite how)
{
    // The insertion point is settled before a write begins, so a missing selection raises without
    // having opened a transaction.
    const QString parentKey = insertionKey(tree, mode);
    if (parentKey.isEmpty())
        RunTimeError::raise(RunTimeError::InvalidCall, QStringLiteral("no node selected"));
    const qint32 parentId = Common::GetID1(parentKey);
    qint32 id = 0;
    if (how == NodeWrite::JoinRunning) {
        WriteUnit write(CatalogWorkspace);
        id = Trees::CreateCategory(mode, parentId, name, card);
        write.commit();
    } else {
        Transaction transaction(CatalogWorkspace);
        id = Trees::CreateCategory(mode, parentId, name, card);
        transaction.commit();
    }
    const QString key = Common::NodeKey(id);
    // Reached only after the commit above: an error in CreateCategory leaves the block early and
    // the model never shows a node that was not stored. The node has to be in the model before it
    // can be selected.
    tree.addNode(parentKey, id, name);
    tree.select(key);
    return id;
}

// Shared end of a rename for both AfterNoLabelEdit variants. It is harmless when no edit is open,
// since it then clears an empty marker and sorts only if CatTreeResort is set. The flag is reset
// after the sort, so a sort that raises stays pending.
void afterNoLabelEdit(CatTreeModel& tree)
{
    tree.setEditMarker(QString());
    if (Trees::CatTreeResort) {
        Trees::SortTreeByName(tree);
        Trees::CatTreeResort = false;
    }
}

} // namespace

namespace Trees {

// --- tree rows ---

qint32 CreateCategory(qint16 mode, qint32 ParentID, const QString& Category, const NodeCard* card)
{
    ErrScope err("Trees.CreateCategory(mode,ParentID,Category)", mode, ParentID, Category);
    const QString t = table(mode);
    ERR_LINE;
    const QVariant parent =
        CatalogDatabase.lookup(QStringLiteral("SELECT Pedigree FROM %1 WHERE ID = ?").arg(t), {ParentID});
    if (parent.isNull()) {
        ERR_LINE;
        ErrRaise(DbError::NoCurrentRecord, QStringLiteral("Trees"), QStringLiteral("No node ID%1").arg(ParentID));
    }
    const QString parentPedigree = parent.toString();
    ERR_LINE;
    // The root's own name is not part of a path: "Music" under the root gets the Catpath "Music",
    // and "Jazz" under that node gets "Music/Jazz".
    const QString catpath = parentPedigree == ClassificationTree::RootPedigree
                                ? Category
                                : NodePaths::UpdateCatPath(parentPedigree, mode) + u'/' + Category;

    // columns and values pair up by position, and params follows the order of the question marks
    // in values. ID and the last segment of Pedigree take no parameter: both come from n, the key
    // computed inside the INSERT. A column added later must extend all three lists in the same
    // order.
    QStringList columns{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("IDPARENT"),
                        QStringLiteral("Pedigree"), QStringLiteral("Catpath")};
    QStringList values{QStringLiteral("n"), QStringLiteral("?"), QStringLiteral("?"),
                       QStringLiteral("? || 'ID' || n || 'E'"), QStringLiteral("?")};
    QVariantList params{Category, ParentID, parentPedigree, catpath};
    if (card) {
        // The comment is stored for any tree; the address, phone and mail columns are named only
        // for contacts. The pointers refer to the caller's card and are used only within this
        // block.
        QList<std::pair<const char*, const QString*>> fields{{"Comment", &card->Comment}};
        if (mode != CatalogMaintenance::CategoryTree && mode != CatalogMaintenance::LocationTree)
            fields << std::pair{"Address", &card->Address} << std::pair{"PhoneHome", &card->PhoneHome}
                   << std::pair{"PhoneWork", &card->PhoneWork} << std::pair{"PhoneMobile", &card->PhoneMobile}
                   << std::pair{"Email", &card->Email};
        for (const auto& [name, text] : fields) {
            columns << QString::fromLatin1(name);
            values << QStringLiteral("?");
            params << textOrNull(*text);
        }
    }
    // The key is taken by the statement that adds the row, so no other writer can take it
    // in between.
    ERR_LINE;
    // In an empty table Max(ID) is Null and the new ID is 1; with 41 as the largest it is 42, and
    // the Pedigree then ends in ID42E. The key of a deleted row is given out again if it was the
    // largest. RETURNING delivers the ID as a result row, hence the step() and columnInt() below.
    Statement insert = CatalogDatabase.prepare(
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM (SELECT IFNULL(Max(ID), 0) + 1 AS n FROM %1) RETURNING ID")
            .arg(t, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    insert.bindAll(params);
    ERR_LINE;
    if (!insert.step())
        ErrRaise(DbError::NoCurrentRecord, QStringLiteral("Trees"), QStringLiteral("No row added"));
    return insert.columnInt(0);
}

QString GetPedigree(const CatTreeModel& tree, qint16 mode)
{
    const CatTreeModel* frm = &tree;
    ErrScope err("Trees.GetPedigree(frm,mode)", frm, mode);
    QString key = tree.selectedKey();
    if (mode != CatalogMaintenance::CategoryTree && mode != CatalogMaintenance::LocationTree)
        key = tree.topLevelKey(key);
    // Unlike insertionKey, there is no fall-back to the root for contacts when nothing is
    // selected.
    if (key.isEmpty()) {
        ERR_LINE;
        RunTimeError::raise(RunTimeError::InvalidCall, QStringLiteral("no node selected"));
    }
    // Built from the bottom up: each ancestor's segment goes in front, so node ID7 below ID3
    // yields a text ending in ID3EID7E, with the root's segment first.
    QString pedigree = ClassificationTree::segment(key);
    for (QString up = tree.parentKey(key); !up.isEmpty(); up = tree.parentKey(up))
        pedigree.prepend(ClassificationTree::segment(up));
    return pedigree;
}

QString GetCBName(qint32 Key, qint16 mode)
{
    ErrScope err("Trees.GetCBName(Key,mode)", Key, mode);
    ERR_LINE;
    const QVariant path =
        CatalogDatabase.lookup(QStringLiteral("SELECT Catpath FROM %1 WHERE ID = ?").arg(table(mode)), {Key});
    return path.isNull() ? QString() : path.toString();
}

// --- fill and counts ---

void CategoryFill(CatTreeModel& tree, qint16 mode)
{
    CatTreeModel* frm = &tree;
    ErrScope err("Trees.CategoryFill(frm,mode)", frm, mode);
    std::vector<CatTreeModel::Row> rows;
    ERR_LINE;
    Snapshot rs(CatalogDatabase, QStringLiteral("SELECT ID, Name, IDPARENT FROM %1 ORDER BY ID").arg(table(mode)));
    for (; !rs.eof(); rs.moveNext()) {
        const Statement& row = rs.row();
        // A Null parent is passed as -2 to keep it apart from 0, which is the root's ID.
        rows.push_back(
            {row.columnInt(0), Common::shownColumnText(row, 1), row.columnIsNull(2) ? qint32(-2) : row.columnInt(2)});
    }
    rs.close();
    ERR_LINE;
    // Counted before the model is refilled, so a failing query leaves the tree as it was.
    const DiskCounts counts = countDisks(mode);
    ERR_LINE;
    if (const int lost = tree.fill(mode, rows); lost > 0)
        qCWarning(lcTrees).noquote() << QStringLiteral("%1: %2 rows name no parent in the tree; shown under the root")
                                            .arg(table(mode))
                                            .arg(lost);
    tree.setCounts(counts.own, counts.root);
    // Only the main window's tree may move CurrentNodeKey; filling a tree in another window must
    // not change which node the disk list stands for.
    if (tree.showsCounts())
        ViewState::CurrentNodeKey = ClassificationTree::RootKey;
    // Usually the root node; if the table has no such top-level row, the first top-level node
    // takes its place, and an empty tree selects nothing. The choice is made before the sort, so
    // it is the first node as filled, not by name.
    const QStringList top = tree.childKeys();
    const QString root = top.contains(ClassificationTree::RootKey) ? ClassificationTree::RootKey
                         : top.isEmpty()                           ? QString()
                                                                   : top.front();
    ERR_LINE;
    SortTreeByName(tree);
    if (!root.isEmpty()) {
        tree.select(root);
        // The index is looked up after the sort because sorting may move the node to another row.
        Q_EMIT tree.expandRequested(tree.indexOf(root));
    }
}

qint32 RootCNT(qint16 mode)
{
    ErrScope err("Trees.RootCNT(mode)", mode);
    const KindFilter filter = kindFilter();
    QString sql = QStringLiteral("SELECT Count(*) FROM CDs WHERE ") + filter.sql;
    // Keeps the result equal to the root count of countDisks for contacts: a Null IDB fails the
    // comparison just as -1 does.
    if (mode != CatalogMaintenance::CategoryTree && mode != CatalogMaintenance::LocationTree)
        sql += QStringLiteral(" AND IDB >= 0");
    ERR_LINE;
    return qint32(CatalogDatabase.lookup(sql, filter.values).toLongLong());
}

void UpdateCounters(CatTreeModel& tree)
{
    CatTreeModel* frm = &tree;
    ErrScope err("Trees.UpdateCounters(frm)", frm);
    // A negative mode stands for no tree, so there is nothing to count by and the model stays
    // untouched.
    if (tree.mode() < 0)
        return;
    ERR_LINE;
    const DiskCounts counts = countDisks(tree.mode());
    tree.setCounts(counts.own, counts.root);
}

bool IsNodeExist(const QString& pKey)
{
    ErrScope err("Trees.IsNodeExist(pKey)", pKey);
    const CatTreeModel* const tree = ListPanes::currentTree();
    return tree && tree->contains(pKey);
}

// --- adding, renaming, deleting ---

void CatTreeAdd(CatTreeModel& tree, qint16 mode)
{
    CatTreeModel* frm = &tree;
    ErrScope err("Trees.CatTreeAdd(frm,mode)", frm, mode);
    ERR_LINE;
    // Also while the scan's write holds its transaction: the scan dialog lets the user add
    // categories then, and the row goes with the scan when it is cancelled.
    addNewNode(tree, mode, ClassificationTree::defaultName(mode), nullptr, NodeWrite::JoinRunning);
    ERR_LINE;
    // Works on the selection addNewNode has just made. The row is already stored under its default
    // name, so abandoning the edit keeps the node with that name.
    CatTreeRename(tree);
}

qint32 CatTreeAdd2(CatTreeModel& tree, const QString& AddName, qint16 mode, const NodeCard* card)
{
    CatTreeModel* frm = &tree;
    ErrScope err("Trees.CatTreeAdd2(frm,AddName,mode)", frm, AddName, mode);
    ERR_LINE;
    const qint32 id = addNewNode(tree, mode, AddName, card, NodeWrite::OwnTransaction);
    MainFormDisks* const window = mainWindow();
    if (tree.showsCounts() && window) {
        ERR_LINE;
        window->CheckTab(ViewState::CurrentDType, tree.selectedKey(), false, true);
    }
    return id;
}

void CatTreeRename(CatTreeModel& tree)
{
    CatTreeModel* frm = &tree;
    ErrScope err("Trees.CatTreeRename(frm)", frm);
    const QString key = tree.selectedKey();
    if (key.isEmpty())
        return;
    MainFormDisks* const window = mainWindow();
    if (tree.showsCounts() && window) {
        ERR_LINE;
        window->CheckTab(ViewState::CurrentDType, key, false, true);
    }
    // The marker is set before the editor is requested because CategoryUpdate finds its node by
    // the marker, not by the selection, and does nothing without one.
    tree.setEditMarker(key);
    tree.requestEdit(key);
}

void CategoryUpdate(CatTreeModel& tree, qint16 mode, QString& NewString)
{
    CatTreeModel* frm = &tree;
    ErrScope err("Trees.CategoryUpdate(frm,mode,NewString)", frm, mode, NewString);
    const QString key = tree.editMarker();
    if (key.isEmpty())
        return;
    ERR_LINE;
    const qint32 id = Common::GetID1(key);
    ERR_LINE;
    {
        WriteUnit write(CatalogWorkspace);
        ERR_LINE;
        const int changed = CatalogDatabase.execute(
            QStringLiteral("UPDATE %1 SET Name = ? WHERE ID = ?").arg(table(mode)), {NewString, id});
        // No row changed means the node is no longer in the table; raising here leaves the block
        // before the commit and before the model is renamed.
        if (changed == 0)
            ErrRaise(DbError::NoCurrentRecord, QStringLiteral("Trees"), QStringLiteral("No node %1").arg(key));
        ERR_LINE;
        // Has to follow the UPDATE, since the paths are made of the stored names, and belongs to
        // the same write so that names and paths change together. The segment selects the node's
        // whole subtree, whose paths all contain the changed name.
        NodePaths::UpdateCatPaths(ClassificationTree::segment(key), mode);
        ERR_LINE;
        write.commit();
    }
    if (tree.contains(key)) {
        ERR_LINE;
        tree.setName(key, NewString);
    }
    // Comes after the name has been stored and given to the model, so the count never becomes part
    // of it: "Jazz" with 12 disks leaves as "Jazz (12)". Other windows get the text back
    // unchanged, and their marker stays until AfterNoLabelEdit2.
    if (tree.showsCounts()) {
        NewString += QStringLiteral(" (") + QString::number(tree.countOf(key)) + u')';
        tree.setEditMarker(QString());
    }
}

void AfterNoLabelEdit()
{
    ErrScope err("Trees.AfterNoLabelEdit");
    if (CatTreeModel* const tree = ListPanes::currentTree()) {
        ERR_LINE;
        afterNoLabelEdit(*tree);
    }
}

void AfterNoLabelEdit2(CatTreeModel& tree)
{
    CatTreeModel* frm = &tree;
    ErrScope err("Trees.AfterNoLabelEdit2(frm)", frm);
    ERR_LINE;
    afterNoLabelEdit(tree);
}

void CatTreeDelete(bool pFromDiskList, bool fromTab)
{
    ErrScope err("Trees.CatTreeDelete(pFromDiskList,fromTab)", pFromDiskList, fromTab);
    MainFormDisks* const window = mainWindow();
    CatTreeModel* const tree = ListPanes::currentTree();
    if (!window || !tree)
        return;
    const qint16 mode = tree->mode();
    QString key;
    if (pFromDiskList) {
        ERR_LINE;
        const QString row = window->selectedDiskKey();
        // A group row's key is the node's key plus a closing E, so ID7E gives ID7. An ordinary
        // disk row, or no selection, ends the call without a message.
        if (!Common::IsGroupRowKey(row) || !row.endsWith(u'E'))
            return;
        key = row.chopped(1);
    } else {
        key = tree->selectedKey();
    }
    if (key.isEmpty())
        return;
    // The root and the default node of new disks stay, whichever way they are asked for.
    if (key == ClassificationTree::RootKey) {
        ERR_LINE;
        Prompts::error(lngCannotDeleteRootItem);
        return;
    }
    // The mode matters here: in the contact tree ID 1 is an ordinary contact and may be deleted.
    if (key == Common::NodeKey(ClassificationTree::DefaultID) &&
        (mode == CatalogMaintenance::CategoryTree || mode == CatalogMaintenance::LocationTree)) {
        ERR_LINE;
        Prompts::error(lngCannotDeleteThisItem);
        return;
    }
    const QString question = mode == CatalogMaintenance::CategoryTree   ? lngConfirmDeleteCategory
                             : mode == CatalogMaintenance::LocationTree ? lngConfirmDeleteLocation
                                                                        : lngConfirmDeleteContact;
    ERR_LINE;
    if (!Prompts::askYesNo(question, Prompts::Answer::No, Prompts::Icon::Warning))
        return;

    ERR_LINE;
    const qint32 id = Common::GetID1(key);
    const QString t = table(mode);
    // Matches on Pedigree, where the E closing each segment keeps ID1E from also matching ID12E.
    // The same bound pattern serves the loan statements and the final DELETE.
    const QVariantList subtree{ClassificationTree::subtreePattern(ClassificationTree::segment(key))};
    ERR_LINE;
    {
        Transaction transaction(CatalogWorkspace);
        if (mode == CatalogMaintenance::CategoryTree || mode == CatalogMaintenance::LocationTree) {
            ERR_LINE;
            // The dependent data goes while the node rows still exist. The contact statements
            // below find their contacts through Pedigree in Borrows, so deleting the nodes first
            // would leave them nothing to match.
            CatalogMaintenance::SearchWhereCat(id, mode);
            ERR_LINE;
            CatalogMaintenance::DeleteCD(id, mode);
        } else {
            ERR_LINE;
            CatalogMaintenance::SearchWhereCat(id, CatalogMaintenance::ContactTree);
            // The loans with the subtree's contacts end without a history row; the history
            // that names them goes.
            const QString contacts = QStringLiteral("IDB IN (SELECT ID FROM Borrows WHERE Pedigree Like ?)");
            ERR_LINE;
            CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET IDB = -1, IsLend = NULL, LoanStart = NULL, "
                                                   "LoanComment = NULL WHERE ") +
                                        contacts,
                                    subtree);
            ERR_LINE;
            CatalogDatabase.execute(QStringLiteral("DELETE FROM LoanHistory WHERE ") + contacts, subtree);
        }
        ERR_LINE;
        CatalogDatabase.execute(QStringLiteral("DELETE FROM %1 WHERE Pedigree Like ?").arg(t), subtree);
        ERR_LINE;
        transaction.commit();
    }

    // The window follows only the committed deletion.
    if (window->diskRowCount() > 0 && !window->selectedDiskKey().isEmpty()) {
        ERR_LINE;
        window->clearDiskSelection();
    }
    ERR_LINE;
    window->MenuNoBorrow();
    if (pFromDiskList) {
        // The group row is rebuilt from the ID to remove it from the list. Here the tree's
        // selection is not moved and no other node is listed.
        const QString groupRow = Common::GroupRowKey(id);
        ERR_LINE;
        window->removeDiskRow(groupRow);
        if (fromTab || window->rememberedKey() == groupRow) {
            ERR_LINE;
            window->clearDiskContents();
        }
    } else if (tree->contains(key)) {
        // The selection and the disk list move away before the node is removed below. Deleting the
        // last child selects its parent, not the sibling before it.
        QString next = tree->nextSiblingKey(key);
        if (next.isEmpty())
            next = tree->parentKey(key);
        ERR_LINE;
        tree->select(next);
        ERR_LINE;
        window->CheckTab(ViewState::CurrentDType, next, false, true);
    }
    // Runs for both ways of deleting, since a node deleted from the disk list also has to leave
    // the tree.
    if (tree->contains(key)) {
        ERR_LINE;
        tree->removeNode(key);
    }
    ERR_LINE;
    window->UpdateCounters();
}

// --- order ---

void SortTreeByName(CatTreeModel& tree)
{
    CatTreeModel* frm = &tree;
    ErrScope err("Trees.SortTreeByName(frm)", frm);
    ERR_LINE;
    tree.sortByName();
}

void SortTreeByQuantity(CatTreeModel& tree)
{
    CatTreeModel* frm = &tree;
    ErrScope err("Trees.SortTreeByQuantity(frm)", frm);
    ERR_LINE;
    tree.sortByQuantity();
}

// --- moves ---

bool SelfParent(const CatTreeModel& tree, const QString& pSelf, const QString& pDrop)
{
    ErrScope err("Trees.SelfParent(pSelf,pDrop)", pSelf, pDrop);
    // An unknown key raises instead of returning False, which a caller would read as a target
    // outside pSelf.
    if (!tree.contains(pDrop)) {
        ERR_LINE;
        ErrRaise(CatTreeModel::ElementNotFound, QStringLiteral("CatTree"),
                 QStringLiteral("Element not found: ") + pDrop);
    }
    // Climbs from pDrop, itself included. With ID7 below ID3, pSelf ID3 and pDrop ID7 meet at the
    // second step and give True; the other way round the climb reaches the root and gives False.
    // The root is tested first, so it gives False even as pSelf.
    for (QString key = pDrop; !key.isEmpty(); key = tree.parentKey(key)) {
        if (key == ClassificationTree::RootKey)
            return false;
        if (key == pSelf)
            return true;
    }
    return false;
}

} // namespace Trees
