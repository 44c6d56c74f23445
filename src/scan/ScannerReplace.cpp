// Writes to the catalog that the scan dialogs make beside a scan: a rescan that takes the
// place of a catalogued disk, and a disk entered by hand.

#include "scan/Scanner.h"

#include "base/ErrorHandling.h"
#include "catalog/CatalogFields.h"
#include "catalog/CatalogMaintenance.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "core/HostName.h"
#include "core/WaitCursor.h"
#include "state/CatalogState.h"

namespace {

// The part of a stored path below root (the whole path when it does not begin with root),
// for the folders of one disk: ?1 is the disk's root.
const QString RelativePath = QStringLiteral("(CASE WHEN ?1 <> '' AND substr(p.Path, 1, length(?1)) = ?1 COLLATE BINARY "
                                            "THEN substr(p.Path, length(?1) + 1) ELSE p.Path END)");

// A Null root comes back as an empty text, which the statements below treat as no prefix to
// remove.
QString storedRoot(qint32 IDCD)
{
    return CatalogDatabase.lookup(QStringLiteral("SELECT DriveRoot FROM CDs WHERE IDCD = ?"), {QVariant(IDCD)})
        .toString();
}

} // namespace

namespace Scanner {

// Carries what the user entered for the old disk over to the new scan, then deletes the old disk.
// Both disks must be in the catalog at the start, as every step reads from the old rows; the
// deletion therefore comes last, and the commit is reached only when all steps succeeded.
void ReplaceDisk(qint32 oldIDCD, qint32 newIDCD)
{
    ErrScope err("Scanner.ReplaceDisk(oldIDCD,newIDCD)", oldIDCD, newIDCD);
    const WaitCursor busy;
    ERR_LINE;
    WriteUnit unit(CatalogWorkspace);
    const QString oldRoot = storedRoot(oldIDCD);
    const QString newRoot = storedRoot(newIDCD);
    ERR_LINE;
    const bool audio = Common::DiskIsAudio(oldIDCD);

    // Only the old entries with texts of their own take part, so the match looks up a few
    // entries among the new disk's folders instead of joining two whole disks.
    ERR_LINE;
    // The update further down applies every row of this work table, whichever disk it belongs to,
    // so rows left from an earlier replacement must go first.
    CatalogDatabase.execute(QStringLiteral("DELETE FROM ElementUpdate"));
    const QString newName = audio ? QStringLiteral("n.RealName") : QStringLiteral("n.ElementName");
    QString relOld = RelativePath;
    QString relNew = RelativePath;
    // Both path expressions end up in one statement where ?1 is already the old root, so the new
    // root needs a number of its own.
    relNew.replace(QStringLiteral("?1"), QStringLiteral("?3"));
    ERR_LINE;
    // Entries match by folder below the root and by name on the medium. With roots "/media/a/" and
    // "/mnt/b/", "/media/a/Music/" and "/mnt/b/Music/" both reduce to "Music/". A renamed entry is
    // matched by its RealName, since its ElementName is the user's. Old entries without a
    // counterpart yield no row, so their texts are not carried over.
    CatalogDatabase.execute(
        QStringLiteral("WITH o AS (SELECT e.Comment, e.RealName, e.ElementName, e.IsRenamed, %1 AS Pa, "
                       "CASE WHEN e.IsRenamed <> 0 THEN e.RealName ELSE e.ElementName END AS FixedName "
                       "FROM Elements e INNER JOIN Paths p ON p.IDPATH = e.IDPATH "
                       "WHERE p.IDCD = ?2 AND (e.Comment IS NOT NULL OR e.IsRenamed <> 0)), "
                       "f AS MATERIALIZED (SELECT p.IDPATH, %2 AS Pa FROM Paths p WHERE p.IDCD = ?4) "
                       "INSERT INTO ElementUpdate (Comment, ID, RealName, ElementName, IsRenamed) "
                       "SELECT o.Comment, n.ID, o.RealName, o.ElementName, o.IsRenamed "
                       "FROM o INNER JOIN f ON f.Pa = o.Pa COLLATE BINARY "
                       "INNER JOIN Elements n ON n.IDPATH = f.IDPATH AND %3 = o.FixedName COLLATE BINARY")
            .arg(relOld, relNew, newName),
        {oldRoot, QVariant(oldIDCD), newRoot, QVariant(newIDCD)});
    ERR_LINE;
    CatalogDatabase.execute(
        QStringLiteral("UPDATE Elements SET Comment = u.Comment, IsRenamed = u.IsRenamed, RealName = u.RealName, "
                       "ElementName = u.ElementName FROM ElementUpdate u WHERE Elements.ID = u.ID"));

    // The disk's own search scopes (Mode Null); scopes with a Mode belong to tree nodes.
    ERR_LINE;
    // A scope below the old root moves to the new one: "/media/a/Docs/" becomes "/mnt/b/Docs/". A
    // path that does not begin with the old root is kept. Once moved, the rows no longer carry the
    // old IDCD when that disk is deleted.
    CatalogDatabase.execute(QStringLiteral("UPDATE SearchWhere SET IDCD = ?3, Path = CASE "
                                           "WHEN ?1 <> '' AND substr(Path, 1, length(?1)) = ?1 COLLATE BINARY "
                                           "THEN ?2 || substr(Path, length(?1) + 1) ELSE Path END "
                                           "WHERE IDCD = ?4 AND Mode IS NULL"),
                            {oldRoot, newRoot, QVariant(newIDCD), QVariant(oldIDCD)});
    ERR_LINE;
    CatalogDatabase.execute(QStringLiteral("UPDATE LoanHistory SET IDCD = ? WHERE IDCD = ?"),
                            {QVariant(newIDCD), QVariant(oldIDCD)});
    ERR_LINE;
    // Columns not named here, such as Label and TotalSize, keep the values of the new scan.
    // Without the EXISTS test a missing old row would set all the named columns to Null.
    CatalogDatabase.execute(
        QStringLiteral("UPDATE CDs SET (Comment, Description, FolderName, IDC, IDB, IDX, IsLend, LoanStart, "
                       "LoanComment, DiskNumber, DiskCase) = (SELECT o.Comment, o.Description, o.FolderName, "
                       "o.IDC, o.IDB, o.IDX, o.IsLend, o.LoanStart, o.LoanComment, o.DiskNumber, o.DiskCase "
                       "FROM CDs o WHERE o.IDCD = ?1) WHERE IDCD = ?2 AND EXISTS "
                       "(SELECT 1 FROM CDs o WHERE o.IDCD = ?1)"),
        {QVariant(oldIDCD), QVariant(newIDCD)});
    ERR_LINE;
    CatalogMaintenance::DeleteCD(oldIDCD, CatalogMaintenance::DiskMode);
    ERR_LINE;
    unit.commit();
}

// Stores a disk that has no medium to read and returns its IDCD. The row is inserted with empty
// contents first, because UpdateComment edits an existing row; both writes share one transaction.
qint32 AddDiskManually(const ManualDisk& disk)
{
    ErrScope err("Scanner.AddDiskManually", disk.driveType, disk.diskNumber, disk.categoryId, disk.boxId);
    ERR_LINE;
    Transaction trans(CatalogWorkspace);
    // The ID comes from the table itself, not from IDCDCounter: an empty table gives 1, a largest
    // ID of 7 gives 8.
    const qint32 idcd = CatalogDatabase.lookup(QStringLiteral("SELECT coalesce(Max(IDCD), 0) + 1 FROM CDs")).toInt();
    ERR_LINE;
    CatalogDatabase.execute(
        QStringLiteral("INSERT INTO CDs (IDCD, DriveType, FileSystem, ComputerName, Drive_Folder, Label, TotalSize, "
                       "IDC, IDX, FolderName, ContainsOfFiles, ContainsOfFolders, ContainsOfFilesSelf, "
                       "ContainsOfFoldersSelf, ScannedArchives, IsFolder) "
                       "VALUES (?, ?, '', ?, ?, '', 0, ?, ?, '', 0, 0, 0, 0, 0, ?)"),
        {QVariant(idcd), CatalogFields::fitToField(disk.driveType, u"CDs", u"DriveType"),
         CatalogFields::fitToField(HostName::ComputerName(), u"CDs", u"ComputerName"), DriveInfo::NoDriveRoot,
         QVariant(disk.categoryId), QVariant(disk.boxId), QVariant::fromValue(false)});
    ERR_LINE;
    // IsRoot true makes this an edit of the CDs row, and the empty disk letter leaves the
    // Drive_Folder just stored untouched. A disk number such as "12a" raises a type mismatch here,
    // before the commit.
    UpdateComment(idcd, QString(), disk.comment, disk.userDiskName, disk.diskNumber, disk.diskCase.trimmed(), true,
                  QString(), QString(), QString(), false);
    ERR_LINE;
    trans.commit();
    // Set only after the commit, so a failed insert leaves the counter where it was.
    IDCDCounter = idcd;
    return idcd;
}

} // namespace Scanner
