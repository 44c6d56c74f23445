/*
 * Works on the Pedigree of tree nodes, the chain of segments from the root down to the node, such
 * as "ID0EID3EID7E". From it come the readable paths, the move of a subtree and the tests whether
 * a node lies below the one selected in the main window's tree. A node belongs to a subtree when
 * its Pedigree contains the segment of the subtree's top node, so the top node belongs to it too.
 * DiskMigration uses the same rule in SQL to add or remove the disk-list rows of a whole subtree.
 */
#include "trees/NodePaths.h"

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/Catpaths.h"
#include "catalog/ClassificationTree.h"
#include "core/Common.h"
#include "lists/CatTreeModel.h"
#include "lists/DiskListModel.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/ViewState.h"

#include <optional>

namespace {

using ClassificationTree::table;

// The Pedigree of the row ID, or a null text when there is no such row.
QString pedigreeOf(qint16 mode, qint32 ID)
{
    // The table name cannot be a bound parameter, so it is put in as text; it comes from the fixed
    // names of table(). The ID is bound.
    const QVariant v =
        CatalogDatabase.lookup(QStringLiteral("SELECT Pedigree FROM %1 WHERE ID = ?").arg(table(mode)), {ID});
    return v.isNull() ? QString() : v.toString();
}

// The key of the node selected in the main window's tree; empty when there is none.
QString selectedMainKey()
{
    CatTreeModel* const tree = ListPanes::currentTree();
    return tree ? tree->selectedKey() : QString();
}

// Both Pedigrees name the node of that segment (Like compares regardless of case).
bool inSubtree(const QString& Pedigree, const QString& segment)
{
    // With node 3 selected the segment is "ID3E": "ID0EID3EID7E" contains it, "ID0EID30E" does
    // not. A null Pedigree, from a missing row, belongs to no subtree.
    return !Pedigree.isNull() && Pedigree.contains(segment, Qt::CaseInsensitive);
}

} // namespace

namespace NodePaths {

QString GetCatNameByID(qint32 ID, qint16 mode)
{
    ErrScope err("NodePaths.GetCatNameByID(ID,mode)", ID, mode);
    ERR_LINE;
    const QVariant name =
        CatalogDatabase.lookup(QStringLiteral("SELECT Name FROM %1 WHERE ID = ?").arg(table(mode)), {ID});
    // A missing row and a row without a name both give a null text.
    return name.isNull() ? QString() : name.toString();
}

QString UpdateCatPath(const QString& Pedigree, qint16 mode)
{
    ErrScope err("NodePaths.UpdateCatPath(Pedigree,mode)", Pedigree, mode);
    // The root has no path of its own; without this return it would fail the check on the number
    // of pieces below.
    if (Pedigree == ClassificationTree::RootPedigree)
        return QString();
    QString ids = Pedigree;
    // "ID0EID3EID7E" becomes "ID0ID3ID7", which splits into "", "0", "3" and "7"; the path is then
    // the names of nodes 3 and 7 joined by a slash.
    ids.remove(QChar(u'E'), Qt::CaseSensitive);
    // Piece 0 is empty, piece 1 the root's ID, the others the levels below it from the top.
    const QStringList pieces = ids.split(QStringLiteral("ID"), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (pieces.size() < 3) {
        ERR_LINE;
        RunTimeError::raise(RunTimeError::InvalidCall);
    }
    ERR_LINE;
    // Prepared once and reset after each level, so that the next ID can be bound to it.
    Statement name = CatalogDatabase.prepare(QStringLiteral("SELECT Name FROM %1 WHERE ID = ?").arg(table(mode)));
    QString path;
    for (qsizetype i = 2; i < pieces.size(); ++i) {
        bool ok = false;
        const qint32 id = pieces.at(i).toInt(&ok);
        if (!ok) {
            ERR_LINE;
            RunTimeError::raise(RunTimeError::TypeMismatch);
        }
        ERR_LINE;
        name.bind(1, id);
        // A level whose row or name is missing adds an empty name but keeps its slash, so the
        // number of levels in the path stays right.
        if (name.step() && !name.columnIsNull(0))
            path += name.columnText(0);
        name.reset();
        path += u'/';
    }
    // At least one level was added, since there are three pieces or more, so the last character is
    // the slash after the last name.
    path.chop(1);
    return path;
}

void UpdateCatPaths(const QString& pThis, qint16 mode)
{
    ErrScope err("NodePaths.UpdateCatPaths(pThis,mode)", pThis, mode);
    ERR_LINE;
    // pThis goes into the pattern as it stands, so it needs its closing E: "ID7E" selects node 7
    // and what is below it, while "ID7" would also match node 70.
    Catpaths::StoreCatpaths(table(mode), ClassificationTree::subtreePattern(pThis));
}

void MoveCategory(const QString& pFrom, const QString& pTo, const QString& pThis, qint16 mode)
{
    ErrScope err("NodePaths.MoveCategory(pFrom,pTo,pThis,mode)", pFrom, pTo, pThis, mode);
    ERR_LINE;
    const qint32 fromId = Common::GetID1(pFrom);
    ERR_LINE;
    const qint32 toId = Common::GetID1(pTo);
    ERR_LINE;
    // pThis may be a key or a segment: "ID7" and "ID7E" both give 7.
    const qint32 movedId = Common::GetID1(pThis.chopped(pThis.endsWith(u'E') ? 1 : 0));
    const QString segment = ClassificationTree::segment(Common::NodeKey(movedId));
    const QString t = table(mode);
    ERR_LINE;
    {
        // The checks and all three writes share one transaction, committed after the last of them,
        // so Pedigree, IDPARENT and the stored paths change together.
        Transaction transaction(CatalogWorkspace);
        ERR_LINE;
        const QString toPedigree = pedigreeOf(mode, toId);
        if (toPedigree.isNull())
            ErrRaise(DbError::NoCurrentRecord, QStringLiteral("NodePaths"), QStringLiteral("No node %1").arg(pTo));
        ERR_LINE;
        Snapshot moved(CatalogDatabase, QStringLiteral("SELECT IDPARENT, Pedigree FROM %1 WHERE ID = ?").arg(t),
                       {movedId});
        if (moved.eof())
            ErrRaise(DbError::NoCurrentRecord, QStringLiteral("NodePaths"), QStringLiteral("No node %1").arg(pThis));
        const QVariant parent = moved.field(u"IDPARENT");
        const QString movedPedigree = moved.field(u"Pedigree").toString();
        // Both fields were copied out above, as the snapshot is closed before the table is
        // written.
        moved.close();
        // A move that would hang a subtree under itself, move the root, start from a parent
        // the catalog no longer has, or rewrite rows that are not below the moved node would
        // corrupt the tree: refuse it before anything is written.
        if (movedId == ClassificationTree::RootID || parent.isNull() || parent.toLongLong() != fromId ||
            !movedPedigree.endsWith(segment) || toPedigree.contains(segment, Qt::CaseInsensitive)) {
            ERR_LINE;
            RunTimeError::raise(RunTimeError::InvalidCall,
                                QStringLiteral("cannot move %1 from %2 under %3").arg(pThis, pFrom, pTo));
        }
        // Every row below the moved node begins with its Pedigree; the part from the moved
        // node's own segment on stays, the part above it becomes the new parent's Pedigree.
        const qsizetype keep = movedPedigree.size() - segment.size();
        ERR_LINE;
        CatalogDatabase.execute(QStringLiteral("UPDATE %1 SET Pedigree = ? || substr(Pedigree, ?) "
                                               "WHERE substr(Pedigree, 1, ?) = ?")
                                    .arg(t),
                                {toPedigree, keep + 1, movedPedigree.size(), movedPedigree});
        ERR_LINE;
        // Only the moved node gets a new parent; the nodes below it keep theirs.
        CatalogDatabase.execute(QStringLiteral("UPDATE %1 SET IDPARENT = ? WHERE ID = ?").arg(t), {toId, movedId});
        ERR_LINE;
        // The moved node's segment is still in every rewritten Pedigree, so this pattern finds the
        // whole subtree at its new place.
        Catpaths::StoreCatpaths(table(mode), ClassificationTree::subtreePattern(segment));
        ERR_LINE;
        transaction.commit();
    }
}

bool IsWithinCategory(qint32 pCategoryID, qint32 pIDCD)
{
    ErrScope err("NodePaths.IsWithinCategory(pCategoryID,pIDCD)", pCategoryID, pIDCD);
    // Without SubtreeMode the answer is False even when the disk and the category belong to the
    // selected node itself.
    if (!Lists::SubtreeMode)
        return false;
    ERR_LINE;
    CatTreeModel* const tree = ListPanes::currentTree();
    if (!tree || tree->selectedKey().isEmpty())
        return false;
    // There is no mode parameter: pCategoryID is taken as an ID in the tree on show.
    const qint16 mode = tree->mode();
    const QString segment = ClassificationTree::segment(tree->selectedKey());
    ERR_LINE;
    const QVariant diskNode = CatalogDatabase.lookup(QStringLiteral("SELECT %1.Pedigree FROM CDs INNER JOIN %1 ON "
                                                                    "CDs.%2 = %1.ID WHERE CDs.IDCD = ?")
                                                         .arg(table(mode), ClassificationTree::linkColumn(mode)),
                                                     {pIDCD});
    ERR_LINE;
    // A disk linked to no node gives a null text here, which inSubtree answers with False.
    return inSubtree(diskNode.toString(), segment) && inSubtree(pedigreeOf(mode, pCategoryID), segment);
}

bool IsWithinCategory2(const QString& pCategoryKey, qint16 mode)
{
    ErrScope err("NodePaths.IsWithinCategory2(pCategoryKey,mode)", pCategoryKey, mode);
    if (pCategoryKey.isEmpty())
        return false;
    ERR_LINE;
    const QString selected = selectedMainKey();
    if (selected.isEmpty())
        return false;
    // Without SubtreeMode only the selected node itself counts; with it, the nodes below count
    // too.
    if (!Lists::SubtreeMode)
        return pCategoryKey == selected;
    ERR_LINE;
    const qint32 id = Common::GetID1(pCategoryKey);
    ERR_LINE;
    // The selected key comes from the tree on show, so mode has to be that tree's mode; the same
    // ID in another table is a different node.
    return inSubtree(pedigreeOf(mode, id), ClassificationTree::segment(selected));
}

bool IsWithinCategory3(const QString& pOldCategoryKey, const QString& pNewCategoryKey, qint16 mode)
{
    ErrScope err("NodePaths.IsWithinCategory3(pOldCategoryKey,pNewCategoryKey,mode)", pOldCategoryKey, pNewCategoryKey,
                 mode);
    if (!Lists::SubtreeMode || pOldCategoryKey.isEmpty() || pNewCategoryKey.isEmpty())
        return false;
    ERR_LINE;
    const QString selected = selectedMainKey();
    if (selected.isEmpty())
        return false;
    const QString segment = ClassificationTree::segment(selected);
    ERR_LINE;
    const qint32 oldId = Common::GetID1(pOldCategoryKey);
    ERR_LINE;
    const qint32 newId = Common::GetID1(pNewCategoryKey);
    ERR_LINE;
    // True only when both the old and the new node lie in the selected subtree, so a change
    // between them does not take a disk out of it.
    return inSubtree(pedigreeOf(mode, oldId), segment) && inSubtree(pedigreeOf(mode, newId), segment);
}

void DiskMigration(const QString& pKey, bool pRemove)
{
    ErrScope err("MainWindow.DiskMigration(pKey,pRemove)", pKey, pRemove);
    ERR_LINE;
    MainFormDisks* const window = MainFormDisks::current();
    CatTreeModel* const tree = ListPanes::currentTree();
    if (!window || !tree)
        return;
    // Taken before rows are added, to tell at the end whether the list started empty.
    const int rowsBefore = window->diskRowCount();
    const QString kind = ClassificationTree::diskKindSql();
    QString sql = Lists::DiskRowQuery() +
                  QStringLiteral(" WHERE %1.Pedigree Like ?")
                      .arg(table(tree->mode() == CatalogMaintenance::LocationTree ? CatalogMaintenance::LocationTree
                                                                                  : CatalogMaintenance::CategoryTree));
    QVariantList params{ClassificationTree::subtreePattern(ClassificationTree::segment(pKey))};
    const QString dtype = ViewState::CurrentDType;
    // The drive-type condition is added only for a real filter. Its value is appended after the
    // subtree pattern, in the order of the question marks.
    if (ClassificationTree::driveTypePattern(dtype) != QLatin1String("*")) {
        sql += QStringLiteral(" AND %1 = ?").arg(kind);
        params << dtype;
    }
    sql += QStringLiteral(" ORDER BY CDs.IDCD");
    ERR_LINE;
    Snapshot rs(CatalogDatabase, sql, params);
    if (rs.eof())
        return;
    // The disks join the list's order once, after the last one.
    std::optional<Lists::DiskListModel::AddingRows> adding;
    // Lives until the function returns, so it spans the whole loop; it stays empty when there is
    // no disk list.
    if (Lists::DiskListModel* const list = ListPanes::currentDiskList())
        adding.emplace(*list);
    for (; !rs.eof(); rs.moveNext()) {
        if (pRemove) {
            const QString key = Common::DiskKey(rs.row().columnInt(rs.fieldIndex(u"IDCD")));
            // This has to come before the row is removed, because it compares the key with that of
            // the selected row. The contents pane is emptied only when it shows a folder of the
            // disk that is leaving.
            if (window->selectedDiskKey() == key && window->contentsShowFolder()) {
                ERR_LINE;
                window->clearDiskContents();
                if (window->diskRowCount() > 0)
                    window->clearDiskSelection();
            }
            ERR_LINE;
            window->removeDiskRow(key);
        } else {
            ERR_LINE;
            window->AddDriveRecord(rs);
        }
    }
    // A list that was empty before the disks were added ends without a selected row; a list that
    // already had rows is left as it is.
    if (!pRemove && rowsBefore == 0 && window->diskRowCount() > 0) {
        ERR_LINE;
        window->clearDiskSelection();
    }
}

} // namespace NodePaths
