// The checks the scan dialogs make before a disk is stored: catalogued disks like the medium
// about to be scanned, and whether a disk number is free.

#include "scan/Scanner.h"

#include "base/ErrorHandling.h"
#include "catalog/CatalogFields.h"
#include "core/DriveInfo.h"
#include "platform/Recordset.h"
#include "platform/VolumeLayer.h"
#include "state/CatalogState.h"

namespace {

// The disks with their category, location and contact paths, as the list of similar disks
// shows them. A disk not on loan has no contact row: Bor is Null.
const QString SimilarDisksSql = QStringLiteral(
    "SELECT CDs.*, Categories.Catpath AS Cat, Boxes.Catpath AS Box, Borrows.Catpath AS [Bor] "
    "FROM ((CDs INNER JOIN Categories ON CDs.IDC = Categories.ID) LEFT JOIN Borrows ON CDs.IDB = Borrows.ID) "
    "INNER JOIN Boxes ON CDs.IDX = Boxes.ID ");

// Scanner::FolderPart in SQL, compared with ?3 exactly, as folders may differ only in letter
// case (SQLite would take the BINARY of the first WHEN for the whole CASE anyway; the
// comparison says it itself). ?4 is NoDriveRoot.
// A Null root or flag counts as none.
const QString FolderPartCondition =
    QStringLiteral("(CASE WHEN CDs.IsFolder <> 0 THEN "
                   "CASE WHEN CDs.DriveRoot <> '' "
                   "AND substr(CDs.Drive_Folder, 1, length(CDs.DriveRoot)) = CDs.DriveRoot COLLATE BINARY "
                   "THEN substr(CDs.Drive_Folder, length(CDs.DriveRoot) + 1) "
                   "WHEN substr(CDs.Drive_Folder, 1, length(?4)) = ?4 COLLATE BINARY "
                   "THEN substr(CDs.Drive_Folder, length(?4) + 1) "
                   "ELSE CDs.Drive_Folder END "
                   "ELSE '' END) = ?3 COLLATE BINARY");

// The most digits a number of the catalog (a 32-bit Long) can have.
constexpr qsizetype LongDigits = 10;

} // namespace

namespace Scanner {

QString FolderPart(const QString& driveFolder, const QString& driveRoot, bool isFolder)
{
    ErrScope err("Scanner.FolderPart(driveFolder,driveRoot,isFolder)", driveFolder, driveRoot, isFolder);
    ERR_LINE;
    if (!isFolder)
        return QString();
    if (!driveRoot.isEmpty() && driveFolder.startsWith(driveRoot))
        return driveFolder.mid(driveRoot.size());
    if (driveFolder.startsWith(DriveInfo::NoDriveRoot))
        return driveFolder.mid(DriveInfo::NoDriveRoot.size());
    return driveFolder;
}

bool CheckDouble(const QString& Drive, const ScanDiskTexts& medium, Lists::SimilarDiskList& list)
{
    ErrScope err("Scanner.CheckDouble");
    ERR_LINE;
    // The medium's texts as a scan would store them, so that a long label still finds its disk.
    const QString driveType = CatalogFields::fitToField(medium.driveType, u"CDs", u"DriveType");
    const QString label = CatalogFields::fitToField(medium.label, u"CDs", u"Label");
    const QString sn = CatalogFields::fitToField(medium.sn, u"CDs", u"SN");
    ERR_LINE;
    const QString path = ScanRootPath(Drive);
    const VolumeLayer& volumes = VolumeLayer::current();
    const QString folder = FolderPart(path, volumes.volumeRootOf(path), !volumes.isVolumeRoot(path));

    // Data CDs of one title carry other serial numbers from one pressing to the next: they
    // are matched without theirs. Audio CDs and every other medium are matched with it.
    const bool dataCD = driveType == DriveTypeCode::CDROM && label.toUpper() != QStringLiteral("AUDIO CD");
    QString sql =
        SimilarDisksSql + QStringLiteral("WHERE CDs.DriveType = ?1 AND CDs.Label = ?2 AND ") + FolderPartCondition;
    QVariantList params{driveType, label, folder, DriveInfo::NoDriveRoot};
    if (!dataCD) {
        sql += QStringLiteral(" AND CDs.SN = ?5");
        params << sn;
    }

    ERR_LINE;
    Snapshot similar(CatalogDatabase, sql, params);
    bool found = false;
    while (!similar.eof()) {
        found = true;
        ERR_LINE;
        list.AddDriveRecordScanForm(similar);
        similar.moveNext();
    }
    similar.close();
    ERR_LINE;
    if (list.similarDiskCount() > 0)
        list.clearSimilarDiskSelection();
    return found;
}

bool DiskNumberIsFree(const QString& pNumber)
{
    ErrScope err("Scanner.DiskNumberIsFree(pNumber)", pNumber);
    ERR_LINE;
    const QString text = pNumber.trimmed();
    if (text.isEmpty())
        return true;
    // The leading digits are the number; without any it is 0.
    qsizetype end = 0;
    while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128)
        ++end;
    qsizetype first = 0;
    while (first < end && text.at(first) == u'0')
        ++first;
    // No disk holds a number longer than the field allows.
    if (end - first > LongDigits)
        return true;
    const qint64 number = first == end ? 0 : QStringView(text).sliced(first, end - first).toLongLong();
    ERR_LINE;
    return CatalogDatabase
               .lookup(QStringLiteral("SELECT EXISTS (SELECT DiskNumber FROM CDs WHERE DiskNumber = ?)"),
                       {QVariant(number)})
               .toLongLong() == 0;
}

} // namespace Scanner
