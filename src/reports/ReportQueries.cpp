/*
 * Turns a ReportPlan into SQL text and the values bound to it. GetWhereReport puts the fragments
 * below together, reading from the element joins when plan.AnyFile() holds and from the disks
 * alone otherwise. GetWhereDiskReport lists the chosen disks under the same disk order, so that
 * the two results can be read in step. chosenRows first reduces the source list to ids, which
 * travel as one JSON array. Placeholders are positional, so a value must be appended to params in
 * the order in which its "?" enters the text.
 */
#include "reports/ReportQueries.h"

#include "base/ErrorHandling.h"
#include "catalog/CatalogPaths.h"
#include "catalog/ElementPaths.h"
#include "core/Common.h"
#include "state/CatalogState.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Reports {

namespace {

// Opens the SELECT list of both main queries. The aliases with "Disk" in front keep disk values
// apart from the Elements columns of the same name. Category and Box keep one alias for Name and
// Catpath, so code that reads a row need not know which was chosen.
QString diskColumns(const ReportPlan& plan)
{
    return QStringLiteral(
               "SELECT CASE WHEN CDs.IsFolder <> 0 THEN 'FOLDER' ELSE CDs.DriveType END AS DType, CDs.DriveType, "
               "CDs.IsLend, CDs.IDCD, CDs.FileSystem, CDs.ComputerName, CDs.Label, CDs.Drive_Folder, CDs.DriveRoot, "
               "CDs.TotalSize, CDs.Comment AS DiskComment, CDs.FolderName, CDs.ContainsOfFiles AS DiskContainsOfFiles, "
               "CDs.ContainsOfFolders AS DiskContainsOfFolders, CDs.DateScan, CDs.SN, CDs.DiskNumber, CDs.DiskCase, "
               "Borrows.Catpath AS Borrow, ") +
           (plan.shortCategory ? QStringLiteral("Categories.Name AS Category")
                               : QStringLiteral("Categories.Catpath AS Category")) +
           QStringLiteral(", ") +
           (plan.shortLocation ? QStringLiteral("Boxes.Name AS Box") : QStringLiteral("Boxes.Catpath AS Box"));
}

const QString ElementColumns = QStringLiteral(
    ", Paths.Path, Elements.ElementName, Elements.Comment AS ElementComment, Elements.ElementSize, "
    "Elements.IDPATHSELF, Elements.ContainsOfFiles AS ElementContainsOfFiles, "
    "Elements.ContainsOfFolders AS ElementContainsOfFolders, Elements.CreationTime AS ElementCreationTime, "
    "Elements.LastAccessTime AS ElementLastAccessTime, Elements.LastWriteTime AS ElementLastWriteTime, "
    "Elements.IsFolder, Elements.Ext, Elements.TrackN, Elements.IsAudio, Elements.IsRenamed, Elements.RealName, "
    "Elements.Duration, CDs.Description AS DiskDescription, Elements.Description AS ElementDescription, "
    "CDs.Capacity, CDs.FreeSpace ");
// The INNER JOINs drop a disk that has no element, so such a disk can only be reported through
// DiskSource. The LEFT JOINs keep a disk without a matching Borrows, Categories or Boxes row and
// leave those columns null.
const QString ElementSource =
    QStringLiteral("FROM CDs INNER JOIN Paths ON CDs.IDCD = Paths.IDCD "
                   "INNER JOIN Elements ON Paths.IDPATH = Elements.IDPATH "
                   "LEFT JOIN Borrows ON CDs.IDB = Borrows.ID LEFT JOIN Categories ON CDs.IDC = Categories.ID "
                   "LEFT JOIN Boxes ON CDs.IDX = Boxes.ID ");
const QString DiskColumnsLast = QStringLiteral(", CDs.Description AS DiskDescription, CDs.Capacity, CDs.FreeSpace ");
const QString DiskSource = QStringLiteral("FROM CDs LEFT JOIN Borrows ON CDs.IDB = Borrows.ID "
                                          "LEFT JOIN Categories ON CDs.IDC = Categories.ID "
                                          "LEFT JOIN Boxes ON CDs.IDX = Boxes.ID ");
// Can do without the three LEFT JOINs because the conditions built in GetWhereReport name only
// columns of CDs, Paths and Elements.
const QString CountOfElements = QStringLiteral("SELECT Count(*) AS CNT FROM CDs INNER JOIN Paths ON CDs.IDCD = "
                                               "Paths.IDCD INNER JOIN Elements ON Paths.IDPATH = Elements.IDPATH ");
const QString CountOfDisks = QStringLiteral("SELECT Count(*) AS CNT FROM CDs ");
// A list of ids bound as one value.
const QString InIdList = QStringLiteral("IN (SELECT value FROM json_each(?))");

// The disk key of a sort code, without the ORDER BY; "" for an unknown code.
QString diskKey(qint32 code, const ReportPlan& plan)
{
    // Codes 1, 2, 3, 18 and 19 sort from the largest value down, the others ascending. Codes 5 and
    // 15 make the same Name or Catpath choice as diskColumns, so the order matches the text that
    // is shown.
    switch (code) {
    case 0:
        return QStringLiteral("CDs.FolderName");
    case 1:
        return QStringLiteral("CDs.TotalSize DESC");
    case 2:
        return QStringLiteral("CDs.ContainsOfFiles DESC");
    case 3:
        return QStringLiteral("CDs.ContainsOfFolders DESC");
    case 4:
        return QStringLiteral("CDs.Comment");
    case 5:
        return plan.shortCategory ? QStringLiteral("Categories.Name") : QStringLiteral("Categories.Catpath");
    case 6:
        return QStringLiteral("Borrows.Catpath");
    case 7:
        return QStringLiteral("CDs.DiskNumber");
    case 8:
        return QStringLiteral("CDs.DateScan");
    case 9:
        return QStringLiteral("CDs.Drive_Folder");
    case 10:
        return QStringLiteral("CDs.Label");
    case 11:
        return QStringLiteral("CDs.DriveType");
    case 12:
        return QStringLiteral("CDs.FileSystem");
    case 13:
        return QStringLiteral("CDs.SN");
    case 14:
        return QStringLiteral("CDs.ComputerName");
    case 15:
        return plan.shortLocation ? QStringLiteral("Boxes.Name") : QStringLiteral("Boxes.Catpath");
    case 16:
        return QStringLiteral("CDs.DiskCase");
    case 17:
        return QStringLiteral("CDs.Description");
    case 18:
        return QStringLiteral("CDs.Capacity DESC");
    case 19:
        return QStringLiteral("CDs.FreeSpace DESC");
    default:
        return QString();
    }
}

// The sort keys of the element rows; "" for an unknown code, which leaves them without a file
// order. Every known code begins with Elements.IsFolder, so folders and files are not mixed. Code
// 0 settles equal names by path; the others end with the element name.
QString fileOrder(qint32 code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Elements.IsFolder, Elements.ElementName, Paths.Path");
    case 1:
        return QStringLiteral("Elements.IsFolder, Elements.ElementSize DESC, Elements.ElementName");
    case 2:
        return QStringLiteral("Elements.IsFolder, Elements.Ext, Elements.ElementName");
    case 3:
        return QStringLiteral("Elements.IsFolder, Elements.LastWriteTime, Elements.ElementName");
    case 4:
        return QStringLiteral("Elements.IsFolder, Paths.Path, Elements.ElementName");
    case 5:
        return QStringLiteral("Elements.IsFolder, Elements.ContainsOfFiles DESC, Elements.ElementName");
    case 6:
        return QStringLiteral("Elements.IsFolder, Elements.ContainsOfFolders DESC, Elements.ElementName");
    case 7:
        return QStringLiteral("Elements.IsFolder, Elements.Comment, Elements.ElementName");
    case 8:
        return QStringLiteral("Elements.IsFolder, Elements.Description, Elements.ElementName");
    case 9:
        return QStringLiteral("Elements.IsFolder, Elements.TrackN, Elements.ElementName");
    default:
        return QString();
    }
}

// The disk keys, ending with the disk's id; "" when the first key is unknown.
QString diskOrder(const ReportPlan& plan)
{
    const QString first = diskKey(plan.sortDisks, plan);
    if (first.isEmpty())
        return QString();
    QString order = QStringLiteral(" ORDER BY ") + first;
    const QString second = SortDisk2(plan);
    if (!second.isEmpty())
        order += QStringLiteral(", ") + second;
    // The disk number is added unless it is the first key already; SortDisk3 leaves it out when it
    // is the second. Example: sortDisks 1 with sortDisks2 0 gives " ORDER BY CDs.TotalSize DESC,
    // CDs.FolderName, CDs.DiskNumber, CDs.IDCD".
    if (plan.sortDisks != 7)
        order += SortDisk3(plan);
    return order + QStringLiteral(", CDs.IDCD");
}

// The chosen rows of the source list: their ids (disk ids or element ids) in list order, and
// in file-list mode the stored paths of the chosen folder rows.
struct Chosen {
    QJsonArray ids;
    QStringList folderPaths;
    // True when no row was left out, be it through plan.allRows or because each row is selected.
    // Three rows with two selected give false; an empty list gives true.
    bool allRows = false;
};

Chosen chosenRows(const ReportPlan& plan)
{
    Chosen c;
    qint64 count = 0;
    for (const SourceRow& row : plan.rows) {
        if (!plan.allRows && !row.selected)
            continue;
        ++count;
        if (plan.diskMode) {
            c.ids.append(qint64(Common::GetID1(row.key)));
        } else {
            c.ids.append(qint64(Common::GetID2(row.key)));
            // The paths serve only the case of single chosen rows. With plan.allRows the query
            // uses one condition on the current folder, so no path is read per folder row.
            if (!plan.allRows && row.tag.toInt() == 1)
                c.folderPaths << ElementPaths::GetTreePath(Common::GetIDPATH(row.key));
        }
    }
    c.allRows = count == qint64(plan.rows.size());
    return c;
}

// The ids 3, 7 and 12 become the text "[3,7,12]", which json_each in InIdList opens into one row
// per id. The statement thus needs a single placeholder for a list of any length, and an empty
// array matches nothing.
QString idListValue(const QJsonArray& ids)
{
    return QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
}

// Begins with AND, so it must follow a finished condition. With both kinds ticked there is nothing
// to filter; without folders it selects files.
QString kindFilter(const ReportPlan& plan)
{
    if (plan.folders && plan.files)
        return QString();
    if (plan.folders)
        return QStringLiteral(" AND Elements.IsFolder <> 0");
    return QStringLiteral(" AND Elements.IsFolder = 0");
}

} // namespace

QString SortDisk2(const ReportPlan& plan)
{
    ErrScope err("ReportWizard.SortDisk2");
    return diskKey(plan.sortDisks2, plan);
}

QString SortDisk3(const ReportPlan& plan)
{
    ErrScope err("ReportWizard.SortDisk3");
    return plan.sortDisks2 == 7 ? QString() : QStringLiteral(", CDs.DiskNumber");
}

ReportQuery GetWhereReport(const ReportPlan& plan, ReportQuery& strCount)
{
    ErrScope err("ReportWizard.GetWhereReport(strCount)", strCount.sql);
    ERR_LINE;
    const Chosen chosen = chosenRows(plan);
    const bool anyFile = plan.AnyFile();
    const bool anyDisk = plan.AnyDisk();

    ReportQuery q;
    ReportQuery count;
    ERR_LINE;
    if (anyFile) {
        count.sql = CountOfElements;
        q.sql = diskColumns(plan) + ElementColumns + ElementSource;
    } else {
        count.sql = CountOfDisks;
        q.sql = diskColumns(plan) + DiskColumnsLast + DiskSource;
    }

    QString where;
    QVariantList params;
    ERR_LINE;
    if (plan.diskMode) {
        where = QStringLiteral("WHERE CDs.IDCD ") + InIdList;
        params << idListValue(chosen.ids);
        if (anyFile) {
            if (!plan.subfolders)
                where += QStringLiteral(" AND ") +
                         CatalogPaths::sameFolders(QStringLiteral("Paths.Path"), QStringLiteral("CDs.Drive_Folder"));
            where += kindFilter(plan);
        }
    } else {
        ERR_LINE;
        // The first id of a folder key is its IDPATH, through which the folder's disk is found.
        const qint32 folder = Common::GetID1(plan.currentFolderKey);
        const qint32 disk =
            CatalogDatabase.lookup(QStringLiteral("SELECT IDCD FROM Paths WHERE IDPATH = ?"), {folder}).toInt();
        where = QStringLiteral("WHERE CDs.IDCD = ?");
        params << disk;
        if (anyFile) {
            const QString folderPath = ElementPaths::GetTreePath(folder);
            // When no row is left out, one condition on the current folder takes the place of the
            // id list.
            if (chosen.allRows && plan.subfolders) {
                where += QStringLiteral(" AND (") + CatalogPaths::inFolder(QStringLiteral("Paths.Path")) + u')';
                params << folderPath;
            } else if (chosen.allRows) {
                where += QStringLiteral(" AND (") + CatalogPaths::sameFolder(QStringLiteral("Paths.Path")) + u')';
                params << folderPath;
            } else {
                where += QStringLiteral(" AND (Elements.ID ") + InIdList;
                params << idListValue(chosen.ids);
                if (plan.subfolders) {
                    // The id list covers the chosen folder rows themselves; what lies in them
                    // comes in through one more condition per folder. Two folders give
                    // "(Elements.ID IN ... OR a OR b)", bound to the id list and then the two
                    // paths. The brackets are needed because AND binds tighter than OR: without
                    // them the disk condition would cover only the first part.
                    for (const QString& path : chosen.folderPaths) {
                        where += QStringLiteral(" OR ") + CatalogPaths::inFolder(QStringLiteral("Paths.Path"));
                        params << path;
                    }
                }
                where += u')';
            }
            where += kindFilter(plan);
        }
    }

    ERR_LINE;
    QString order;
    // The disk keys go first so that the element rows of a disk stay together. Without disk
    // columns the file order runs across all chosen disks.
    if (anyDisk)
        order = diskOrder(plan);
    if (anyFile) {
        const QString files = fileOrder(plan.sortFiles);
        if (!files.isEmpty())
            order += (order.isEmpty() ? QStringLiteral(" ORDER BY ") : QStringLiteral(", ")) + files;
    }

    q.sql += where + order;
    q.params = params;
    // Both queries get the same condition and values, so the count stands for the rows the main
    // query returns.
    count.sql += where;
    count.params = params;
    strCount = count;
    return q;
}

ReportQuery GetWhereDiskReport(const ReportPlan& plan)
{
    ErrScope err("ReportWizard.GetWhereDiskReport");
    ERR_LINE;
    const Chosen chosen = chosenRows(plan);
    ReportQuery q;
    // Takes the same ids and the same order as the disk-list mode of GetWhereReport, which the
    // walk over both results depends on. No folder or file filter applies here, so disks without a
    // matching element are included.
    q.sql = diskColumns(plan) + DiskColumnsLast + DiskSource + QStringLiteral("WHERE CDs.IDCD ") + InIdList +
            diskOrder(plan);
    q.params << idListValue(chosen.ids);
    return q;
}

} // namespace Reports
