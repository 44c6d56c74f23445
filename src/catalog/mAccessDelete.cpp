#include "catalog/mAccessDelete.h"

#include "catalog/CatalogState.h"
#include "core/HuntERR31.h"
#include "core/Prompts.h"
#include "core/RunTimeErrors.h"
#include "core/WaitCursor.h"
#include "core/mCommon.h"
#include "core/mLanguageGobals.h"
#include "core/mRegSettings.h"
#include "mainwindow/MainFormDisks.h"

namespace {

// The tree table of a tree mode; any other mode is an invalid argument.
QString treeTable(qint16 mode)
{
    switch (mode) {
    case mAccess::CategoryTree:
        return QStringLiteral("Categories");
    case mAccess::LocationTree:
        return QStringLiteral("Boxes");
    case mAccess::ContactTree:
        return QStringLiteral("Borrows");
    default:
        RunTimeError::raise(RunTimeError::InvalidCall);
    }
}

// The Like pattern that selects node id and every node below it by their Pedigree: the
// segment "ID<id>E" occurs only in the pedigrees of that subtree ("ID2E" is no part of
// "ID12E").
QString subtreePattern(qint32 id)
{
    return QStringLiteral("*ID") + QString::number(id) + QStringLiteral("E*");
}

void execute(const QString& sql, const QVariantList& params = {})
{
    CatalogDatabase.execute(sql, params);
}

} // namespace

namespace mAccess {

void DeleteCD(qint32 IDCD, qint16 mode)
{
    ErrScope err("mAccess.DeleteCD(IDCD,mode)", IDCD, mode);
    const WaitCursor busy;
    // Elements find their disk through Paths, and the subtree's disks are found through CDs:
    // Elements go before Paths, and CDs go last.
    if (mode == DiskMode && IDCD == AllDisks) {
        ERR_LINE;
        execute(QStringLiteral("DELETE FROM Elements"));
        ERR_LINE;
        execute(QStringLiteral("DELETE FROM Paths"));
        ERR_LINE;
        execute(QStringLiteral("DELETE FROM SearchWhere"));
        ERR_LINE;
        execute(QStringLiteral("DELETE FROM LoanHistory"));
        ERR_LINE;
        execute(QStringLiteral("DELETE FROM CDs"));
        return;
    }
    if (mode == DiskMode) {
        const QVariantList id{IDCD};
        ERR_LINE;
        execute(QStringLiteral("DELETE FROM Elements WHERE IDPATH IN (SELECT IDPATH FROM Paths WHERE IDCD = ?)"), id);
        ERR_LINE;
        execute(QStringLiteral("DELETE FROM Paths WHERE IDCD = ?"), id);
        ERR_LINE;
        execute(QStringLiteral("DELETE FROM SearchWhere WHERE IDCD = ? AND Mode IS NULL"), id);
        ERR_LINE;
        execute(QStringLiteral("DELETE FROM LoanHistory WHERE IDCD = ?"), id);
        ERR_LINE;
        execute(QStringLiteral("DELETE FROM CDs WHERE IDCD = ?"), id);
        return;
    }
    if (mode != CategoryTree && mode != LocationTree) {
        ERR_LINE;
        RunTimeError::raise(RunTimeError::InvalidCall);
    }
    // The subtree's disks are found once, by the node pattern; every delete then reads the
    // list. The list lives in the connection's temporary database, so it is never written to
    // the catalog and goes with a rollback.
    const QString nodeField = mode == CategoryTree ? QStringLiteral("IDC") : QStringLiteral("IDX");
    ERR_LINE;
    execute(QStringLiteral("DROP TABLE IF EXISTS temp.DeletedDisks"));
    ERR_LINE;
    execute(QStringLiteral("CREATE TEMP TABLE DeletedDisks (IDCD INTEGER PRIMARY KEY)"));
    ERR_LINE;
    execute(QStringLiteral("INSERT INTO temp.DeletedDisks (IDCD) SELECT CDs.IDCD FROM CDs INNER JOIN %1 "
                           "ON CDs.%2 = %1.ID WHERE %1.Pedigree Like ?")
                .arg(treeTable(mode), nodeField),
            {subtreePattern(IDCD)});
    const QString disks = QStringLiteral("(SELECT IDCD FROM temp.DeletedDisks)");
    ERR_LINE;
    execute(QStringLiteral("DELETE FROM Elements WHERE IDPATH IN (SELECT IDPATH FROM Paths WHERE IDCD IN ") + disks +
            u')');
    ERR_LINE;
    execute(QStringLiteral("DELETE FROM Paths WHERE IDCD IN ") + disks);
    ERR_LINE;
    execute(QStringLiteral("DELETE FROM SearchWhere WHERE IDCD IN ") + disks + QStringLiteral(" AND Mode IS NULL"));
    ERR_LINE;
    execute(QStringLiteral("DELETE FROM LoanHistory WHERE IDCD IN ") + disks);
    ERR_LINE;
    execute(QStringLiteral("DELETE FROM CDs WHERE IDCD IN ") + disks);
    ERR_LINE;
    execute(QStringLiteral("DROP TABLE temp.DeletedDisks"));
}

void SearchWhereCat(qint32 IDCD, qint16 mode)
{
    ErrScope err("mAccess.SearchWhereCat(IDCD,mode)", IDCD, mode);
    ERR_LINE;
    const QString table = treeTable(mode);
    ERR_LINE;
    execute(
        QStringLiteral("DELETE FROM SearchWhere WHERE Mode = ? AND IDCD IN (SELECT ID FROM %1 WHERE Pedigree Like ?)")
            .arg(table),
        {mode, subtreePattern(IDCD)});
}

void PreDeleteCD(bool fromTab)
{
    ErrScope err("mAccess.PreDeleteCD(fromTab)", fromTab);
    ERR_LINE;
    MainFormDisks* const window = MainFormDisks::current();
    if (!window)
        return;
    ERR_LINE;
    const QString key = window->selectedDiskKey();
    if (key.isEmpty())
        return;
    // The question comes before the transaction: no window opens while the catalog is locked.
    if (DeleteDiskWarningPref) {
        ERR_LINE;
        if (!Prompts::askYesNo(lngConfirmDeleteDisk, Prompts::Answer::No, Prompts::Icon::Warning))
            return;
    }
    ERR_LINE;
    const qint32 IDCD = mCommon::GetID1(key);
    ERR_LINE;
    CatalogWorkspace.BeginTrans();
    try {
        ERR_LINE;
        DeleteCD(IDCD, DiskMode);
        ERR_LINE;
        CatalogWorkspace.CommitTrans();
    } catch (...) {
        HuntERR31::ErrPreserve();
        CatalogWorkspace.rollbackQuietly();
        throw;
    }
    // The window changes only once the deletion is committed, so a failure never shows a disk
    // as gone that is still in the catalog.
    ERR_LINE;
    window->clearDiskSelection();
    ERR_LINE;
    window->MenuNoBorrow();
    ERR_LINE;
    window->removeDiskRow(key);
    if (fromTab || key == window->rememberedKey()) {
        ERR_LINE;
        window->clearDiskContents();
    }
    ERR_LINE;
    window->UpdateCounters();
}

} // namespace mAccess
