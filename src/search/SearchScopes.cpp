// The search window's opening scope, the scope history in table SearchWhere, the rows of the
// two check lists and the search-text history.

#include "search/SearchScopes.h"

#include "base/Clock.h"
#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogPaths.h"
#include "catalog/ClassificationTree.h"
#include "core/Common.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"

namespace CatalogSearch {

namespace {

// A node matches on ID and tree mode, because each mode has its own table and the same ID can
// occur in several: a preset of ID 7 in mode 1 matches the group row 7/1 but not 7/2. A disk
// matches on ID and path, so two folders of one disk are different scopes. A preset without an ID
// matches no row, which leaves the whole list unticked.
bool sameScope(const ScopeRow& row, const SearchPreset& preset)
{
    if (preset.pIDCD <= 0)
        return false;
    if (preset.pInCat)
        return row.group && row.id == preset.pIDCD && row.mode == preset.pCatMode;
    return !row.group && row.id == preset.pIDCD && row.path == preset.pPath;
}

// The opening scope read from the catalog (read-only mode, where nothing was saved); false
// when its disk or node does not exist.
bool openingScope(const SearchPreset& preset, ScopeRow& row)
{
    // These fields are set before the lookup, so after a false return the row is half filled and
    // must be dropped, as ScopeRows does.
    row.id = preset.pIDCD;
    row.checked = true;
    if (preset.pInCat) {
        Statement q = CatalogDatabase.prepare(
            QStringLiteral("SELECT Name FROM %1 WHERE ID = ?").arg(ClassificationTree::table(preset.pCatMode)));
        q.bind(1, preset.pIDCD);
        if (!q.step())
            return false;
        row.group = true;
        row.mode = preset.pCatMode;
        row.name = Common::shownColumnText(q, 0);
        return true;
    }
    Statement q = CatalogDatabase.prepare(QStringLiteral("SELECT %1 AS DType, FolderName FROM CDs WHERE IDCD = ?")
                                              .arg(ClassificationTree::diskKindSql()));
    q.bind(1, preset.pIDCD);
    if (!q.step())
        return false;
    row.dtype = q.columnText(0);
    row.name = Common::shownColumnText(q, 1);
    row.path = preset.pPath;
    return true;
}

} // namespace

// Looks for the scope's row first and only renews its time if there is one; otherwise it makes
// room and inserts. Outside read-only mode it has to run before ScopeRows, which then finds the
// opening scope only through its row in SearchWhere.
void SavePath(const SearchPreset& preset)
{
    ErrScope err("SearchWindow.SavePath(IDCD,Path)", preset.pIDCD, preset.pPath);
    if (preset.pIDCD == 0 || ReadOnlyMode)
        return;
    const QDateTime now = Clock::now();
    ERR_LINE;
    // Both queries take the ID first, but the second parameter is the mode for a node and the path
    // for a disk, so the binds below must branch in the same way.
    Statement find = CatalogDatabase.prepare(
        preset.pInCat ? QStringLiteral("SELECT rowid FROM SearchWhere WHERE IDCD = ? AND Mode = ? ORDER BY [Update] "
                                       "LIMIT 1")
                      : QStringLiteral("SELECT rowid FROM SearchWhere WHERE IDCD = ? AND %1 ORDER BY [Update] LIMIT 1")
                            .arg(CatalogPaths::sameFolder(QStringLiteral("Path"))));
    find.bind(1, preset.pIDCD);
    if (preset.pInCat)
        find.bind(2, preset.pCatMode);
    else
        find.bind(2, preset.pPath);
    if (find.step()) {
        const qint64 rowid = find.columnInt64(0);
        ERR_LINE;
        CatalogDatabase.execute(QStringLiteral("UPDATE SearchWhere SET [Update] = ? WHERE rowid = ?"), {now, rowid});
        return;
    }
    ERR_LINE;
    Statement count = CatalogDatabase.prepare(QStringLiteral("SELECT Count(*) FROM SearchWhere"));
    // Reached only for a new scope, since a renewed row leaves the count unchanged. At 15 rows the
    // oldest goes and the insert brings the table back to 15. One row is dropped per call, so a
    // longer table would keep its length.
    if (count.step() && count.columnInt64(0) >= ScopeHistorySize) {
        ERR_LINE;
        CatalogDatabase.execute(QStringLiteral("DELETE FROM SearchWhere WHERE rowid = (SELECT rowid FROM SearchWhere "
                                               "ORDER BY [Update] LIMIT 1)"));
    }
    ERR_LINE;
    // Mode stays NULL for a disk because ScopeRows tells disks from nodes by it; a 0 would be read
    // as a node of mode 0.
    CatalogDatabase.execute(
        QStringLiteral("INSERT INTO SearchWhere (IDCD, Path, [Update], Mode) VALUES (?, ?, ?, ?)"),
        {preset.pIDCD, preset.pPath, now, preset.pInCat ? QVariant(qint32(preset.pCatMode)) : QVariant()});
}

QList<DriveTypeRow> DriveTypeRows(const SearchPreset& preset)
{
    ErrScope err("SearchWindow.DriveTypeRows");
    const bool checked = preset.pIDCD == 0 && !preset.pInCat;
    QList<DriveTypeRow> rows;
    ERR_LINE;
    Statement q = CatalogDatabase.prepare(QStringLiteral("SELECT %1 AS DType FROM CDs WHERE DType IS NOT NULL "
                                                         "GROUP BY DType")
                                              .arg(ClassificationTree::diskKindSql()));
    while (q.step())
        rows << DriveTypeRow{q.columnText(0), checked};
    return rows;
}

QList<ScopeRow> ScopeRows(const SearchPreset& preset)
{
    ErrScope err("SearchWindow.ScopeRows");
    QList<ScopeRow> rows;
    bool openingListed = false;
    if (ReadOnlyMode && preset.pIDCD > 0) {
        ScopeRow row;
        ERR_LINE;
        if (openingScope(preset, row)) {
            rows << row;
            openingListed = true;
        }
    }
    // This first SELECT names the columns for the whole union, and the branches added below must
    // keep its order, as the loop reads by index. Column 4, the time, is used only for sorting.
    QString sql = QStringLiteral("SELECT 0 AS IsGroup, 0 AS Mode, SearchWhere.IDCD AS ID, SearchWhere.Path, "
                                 "SearchWhere.[Update] AS SortOrder, CDs.FolderName AS Name, %1 AS DType "
                                 "FROM CDs INNER JOIN SearchWhere ON CDs.IDCD = SearchWhere.IDCD "
                                 "WHERE SearchWhere.Mode IS NULL")
                      .arg(ClassificationTree::diskKindSql());
    for (qint16 mode : {qint16(0), qint16(1), qint16(2)}) {
        const QString table = ClassificationTree::table(mode);
        sql += QStringLiteral(" UNION ALL SELECT 1, SearchWhere.Mode, %1.ID, SearchWhere.Path, SearchWhere.[Update], "
                              "%1.Name, NULL FROM SearchWhere INNER JOIN %1 ON SearchWhere.IDCD = %1.ID "
                              "WHERE SearchWhere.Mode = %2")
                   .arg(table)
                   .arg(mode);
    }
    sql += QStringLiteral(" ORDER BY SortOrder DESC");
    ERR_LINE;
    Statement q = CatalogDatabase.prepare(sql);
    while (q.step()) {
        ScopeRow row;
        row.group = q.columnInt(0) != 0;
        row.mode = qint16(q.columnInt(1));
        row.id = q.columnInt(2);
        row.path = q.columnText(3);
        row.name = Common::shownColumnText(q, 5);
        row.dtype = q.columnText(6);
        // A node has no folder, so its stored path is dropped; the row then looks like the one
        // openingScope builds.
        if (row.group)
            row.path.clear();
        const bool opening = sameScope(row, preset);
        // The opening scope already stands at the top, so its saved row from an earlier session
        // would list it twice.
        if (opening && openingListed)
            continue;
        row.checked = opening;
        rows << row;
    }
    return rows;
}

void UpdateCombo(QStringList& list, const QString& text)
{
    ErrScope err("SearchWindow.UpdateCombo(str)", text);
    // Trimming serves this test only. The text is kept with its spaces, so "a" and " a" are two
    // entries.
    if (text.trimmed().isEmpty())
        return;
    const qsizetype found = list.indexOf(text);
    if (found >= 0) {
        list.move(found, 0);
        return;
    }
    list.prepend(text);
    // A loop, because GetMRUFileList sets no limit on what it reads: a list of 20 grows to 21 here
    // and loses six.
    while (list.size() > SearchTextHistorySize)
        list.removeLast();
}

QStringList GetMRUFileList()
{
    ErrScope err("SearchWindow.GetMRUFileList");
    QStringList list;
    // The keys must run without a gap from 0, since the first empty value ends the reading and
    // hides later ones.
    for (int i = 0;; ++i) {
        ERR_LINE;
        const QString value = SettingsStore::read(SettingsStore::Section::SearchName, QString::number(i));
        if (value.isEmpty())
            break;
        list << value;
    }
    return list;
}

// Writes from key 0 upwards in list order, which GetMRUFileList relies on. Keys past the end of
// the list are left as they are.
void SaveMRUFileList(const QStringList& list)
{
    ErrScope err("SearchWindow.SaveMRUFileList");
    SettingsStore::Batch batch;
    for (qsizetype i = 0; i < list.size(); ++i) {
        ERR_LINE;
        SettingsStore::write(SettingsStore::Section::SearchName, QString::number(i), list[i]);
    }
    batch.commit();
}

} // namespace CatalogSearch
