#include "core/DriveInfo.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "core/Common.h"
#include "core/FileChecks.h"
#include "core/WaitCursor.h"
#include "platform/Recordset.h"
#include "platform/VolumeLayer.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"

#include <cmath>

#include <sys/resource.h>

namespace {

// A path that is closed already comes back unchanged, so closing twice does no harm. The empty
// path becomes "/".
QString closed(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

QString codeOf(DriveKind kind)
{
    // There is no default branch, so a new DriveKind needs a case of its own here or it ends up as
    // UNKNOWN.
    switch (kind) {
    case DriveKind::Removable:
        return DriveTypeCode::REMOVABLE;
    case DriveKind::Fixed:
        return DriveTypeCode::FIXED;
    case DriveKind::Remote:
        return DriveTypeCode::REMOTE;
    case DriveKind::CdRom:
        return DriveTypeCode::CDROM;
    case DriveKind::RamDisk:
        return DriveTypeCode::RAMDISK;
    case DriveKind::Floppy:
        return DriveTypeCode::FLOPPY;
    case DriveKind::Unknown:
        break;
    }
    return DriveTypeCode::UNKNOWN;
}

// One row of the kinds' table.
struct KindRow {
    // The table is built once, on the first call, but the texts are assigned at run time. Pointers
    // let a row show the text in force at the moment of use, where copies would keep the first
    // language's words.
    const QString* code;
    int commandId;
    const QString* singular;
    const QString* plural;
};

// In the order in which a kind is matched; the last row answers for anything else.
const KindRow& kindRow(const QString& kind)
{
    static const KindRow rows[] = {
        {&DriveTypeCode::FOLDER, cmd(CommandId::TbFolder), &lngFolder, &lngFolders},
        {&DriveTypeCode::REMOVABLE, cmd(CommandId::TbRemovable), &lngRemovableDisk, &lngRemovableDisks},
        {&DriveTypeCode::FIXED, cmd(CommandId::TbFixed), &lngHardDisk, &lngHardDisks},
        {&DriveTypeCode::REMOTE, cmd(CommandId::TbRemote), &lngNetworkDisk, &lngNetworkDisks},
        {&DriveTypeCode::CDROM, cmd(CommandId::TbCdRom), &lngCDDVD, &lngCDsDVDs},
        {&DriveTypeCode::RAMDISK, cmd(CommandId::TbRamDisk), &lngRAMDisk, &lngRAMDisks},
        {&DriveTypeCode::FLOPPY, cmd(CommandId::TbFloppy), &lngFloppyDisk, &lngFloppyDisks},
        {&DriveTypeCode::UNKNOWN, cmd(CommandId::TbUnknown), &lngUnknown, &lngUnknownDisks},
    };
    for (const KindRow& row : rows) {
        if (*row.code == kind)
            return row;
    }
    // The UNKNOWN row must stay last, since it answers for kinds without a row, such as ALL or a
    // code in other letter case.
    return rows[std::size(rows) - 1];
}

// The optical drives among the drives, in the order of the drive list.
QList<Volume> opticalDrives()
{
    QList<Volume> drives;
    for (const Volume& v : VolumeLayer::current().volumes(VolumeLayer::Detail::Identity)) {
        if (v.kind == DriveKind::CdRom)
            drives << v;
    }
    return drives;
}

// A mounted volume that can stand in for a stored root that is not mounted now: the same
// serial number, else the same label.
std::optional<Volume> standIn(const DriveInfo::StoredRoot& stored)
{
    const QList<Volume> list = VolumeLayer::current().volumes(VolumeLayer::Detail::Identity);
    // Serial numbers are tried over the whole list first, so a serial match far down beats a label
    // match at the top. An empty stored serial is skipped because it would equal that of a volume
    // without one.
    if (!stored.serial.isEmpty()) {
        for (const Volume& v : list) {
            if (v.mounted && v.serial == stored.serial)
                return v;
        }
    }
    // Reached also when a stored serial matched nothing, so a volume with another serial number
    // but the same label is accepted.
    if (!stored.label.isEmpty()) {
        for (const Volume& v : list) {
            if (v.mounted && v.label.compare(stored.label, Qt::CaseInsensitive) == 0)
                return v;
        }
    }
    return std::nullopt;
}

} // namespace

namespace DriveInfo {

QStringList GetDriveNames()
{
    ErrScope err("DriveInfo.GetDriveNames())");
    ERR_LINE;
    QStringList roots;
    for (const Volume& v : VolumeLayer::current().volumes(VolumeLayer::Detail::Identity))
        roots << v.root;
    return roots;
}

QString GetCDDriveName()
{
    ErrScope err("DriveInfo.GetCDDriveName");
    ERR_LINE;
    const QList<Volume> drives = opticalDrives();
    if (drives.isEmpty())
        return {};
    // "2" is a marker and not a count: three drives give it too. Callers must test for it before
    // using the result as a root.
    if (drives.size() > 1)
        return QStringLiteral("2");
    return drives.last().root;
}

void UnlockAllCD()
{
    ErrScope err("DriveInfo.UnlockAllCD");
    ERR_LINE;
    OpticalDrives& optical = VolumeLayer::current().optical();
    for (const Volume& v : opticalDrives()) {
        // A tray that cannot be unlocked now (no access, busy) is left as it is.
        ERR_LINE;
        optical.lockDoor(v.device, false);
    }
}

QString GetPathWithNoSlash(const QString& sBrowse)
{
    ErrScope err("DriveInfo.GetPathWithNoSlash(sBrowse)", sBrowse);
    ERR_LINE;
    // Just one slash goes: "/media/a//" becomes "/media/a/", and "/" becomes the empty text.
    return sBrowse.endsWith(u'/') ? sBrowse.chopped(1) : sBrowse;
}

QString GetDriveName(const QString& sBrowse)
{
    ErrScope err("DriveInfo.GetDriveName(sBrowse)", sBrowse);
    ERR_LINE;
    const QString path = closed(sBrowse);
    const QString root = VolumeLayer::current().volumeRootOf(path);
    return root.isEmpty() ? path : root;
}

std::optional<QString> GetDriveInfo(const QString& strDrive, int iType)
{
    ErrScope err("DriveInfo.GetDriveInfo(strDrive,iType)", strDrive, iType);
    ERR_LINE;
    const std::optional<Volume> v = VolumeLayer::current().volume(strDrive);
    // A volume without a label yields an empty text, not nothing. FileManager relies on this
    // difference to tell an unlabelled disc from an empty drive.
    if (!v || !v->ready)
        return std::nullopt;
    switch (iType) {
    case 1:
        return v->serial;
    case 2:
        return v->label;
    case 3:
        return v->fsType;
    default:
        return std::nullopt;
    }
}

QString uGetDriveType(const QString& Browse, bool CheckFloppy)
{
    ErrScope err("DriveInfo.uGetDriveType(Browse)", Browse);
    ERR_LINE;
    const std::optional<Volume> v = VolumeLayer::current().volume(Browse);
    if (!v)
        return DriveTypeCode::UNKNOWN;
    // A medium whose size cannot be read counts as 0 bytes, so an empty card slot is a floppy.
    if (v->kind == DriveKind::Removable && CheckFloppy && v->capacity <= DriveTypeCode::FloppyMaxBytes)
        return DriveTypeCode::FLOPPY;
    return codeOf(v->kind);
}

QString GetFreeSpace(const QString& path)
{
    ErrScope err("DriveInfo.GetFreeSpace");
    ERR_LINE;
    return sizeText(GetFreeSpaceWork(path.isEmpty() ? CatalogPath : path), true);
}

QString GetFileSizeLimit()
{
    struct rlimit limit;
    // The soft limit counts, as it is the one the system enforces. A failed query is treated like
    // no limit.
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return QString();
    return sizeText(double(limit.rlim_cur), true);
}

double GetFreeSpaceWork(const QString& path)
{
    ErrScope err("DriveInfo.GetFreeSpaceWork");
    ERR_LINE;
    const std::optional<Volume> v = VolumeLayer::current().volumeHolding(path);
    // 0 stands both for a full volume and for one that was not found.
    return v ? v->freeSpace : 0;
}

double GetCapacityWork(const QString& path)
{
    ErrScope err("DriveInfo.GetCapacityWork");
    ERR_LINE;
    const std::optional<Volume> v = VolumeLayer::current().volumeHolding(path);
    return v ? v->capacity : 0;
}

QString strGetDriveIcon(bool IsFolder, const QString& DriveType)
{
    ErrScope err("DriveInfo.strGetDriveIcon(RootPath,DriveType)", IsFolder, DriveType);
    ERR_LINE;
    // The key comes from the matched row and not from the argument, so an unexpected stored kind
    // turns into UNKNOWN.
    return *kindRow(IsFolder ? DriveTypeCode::FOLDER : DriveType).code;
}

int TB_GetDriveIcon(bool IsFolder, const QString& DriveType)
{
    ErrScope err("DriveInfo.TB_GetDriveIcon(RootPath,DriveType)", IsFolder, DriveType);
    ERR_LINE;
    return kindRow(IsFolder ? DriveTypeCode::FOLDER : DriveType).commandId;
}

QString strGetDriveType(const QString& DriveType)
{
    ErrScope err("DriveInfo.strGetDriveType(DriveType)", DriveType);
    ERR_LINE;
    return *kindRow(DriveType).singular;
}

QString strGetDriveTypeS(const QString& DriveType)
{
    ErrScope err("DriveInfo.strGetDriveTypeS(DriveType)", DriveType);
    ERR_LINE;
    return *kindRow(DriveType).plural;
}

QString sizeText(double bytes, bool withExactCount)
{
    // A total of the catalog's sizes may be no number (Infinity stored, or beyond the largest).
    if (!std::isfinite(bytes))
        return QString();
    const QString exact = Common::SizeCorrectView(bytes, 1);
    // This has to follow the test for finite numbers: NaN is not below 1000 and would go on to
    // RoundEx.
    if (bytes < 1000)
        return exact;
    return withExactCount ? Common::RoundEx(bytes) + QStringLiteral(" (") + exact + u')' : Common::RoundEx(bytes);
}

bool FileManager(QString& pName, const StoredRoot& stored)
{
    ErrScope err("DriveInfo.FileManager(pName)", pName);
    ERR_LINE;
    QString root = stored.root.isEmpty() ? VolumeLayer::current().volumeRootOf(pName) : closed(stored.root);
    ERR_LINE;
    if (root.isEmpty() || !GetDriveNames().contains(root)) {
        const std::optional<Volume> other = !root.isEmpty() && pName.startsWith(root) ? standIn(stored) : std::nullopt;
        if (!other) {
            Prompts::error(lngDriveNotPresent);
            return false;
        }
        // The caller's path changes here, before the last two checks, so it may come back moved
        // even when the result is false.
        pName = other->root + pName.mid(root.size());
        root = other->root;
    }
    ERR_LINE;
    // The label serves merely as a sign that the medium is readable; its text is not used.
    if (!GetDriveInfo(root, 2)) {
        Prompts::error(lngNoDiskInDrive);
        return false;
    }
    ERR_LINE;
    if (!FileChecks::FolderExist(pName)) {
        Prompts::error(lngSpecifiedFileNotFound);
        return false;
    }
    return true;
}

void UpdateDriveDiskInPath(qint32 IDCD, const QString& pDiskLetter)
{
    ErrScope err("DriveInfo.UpdateDriveDiskInPath(IDCD,pDiskLetter)", IDCD, pDiskLetter);
    const WaitCursor busy;
    ERR_LINE;
    // The prefix the disk's paths carry now: its root, or the placeholder of a disk on no
    // particular volume (which has no root); and the one they are to carry.
    Snapshot cd(CatalogDatabase, QStringLiteral("SELECT DriveRoot, Drive_Folder FROM CDs WHERE IDCD = ?"),
                {QVariant(IDCD)});
    if (cd.eof())
        return;
    QString from = cd.field(u"DriveRoot").toString();
    if (from.isEmpty() && cd.field(u"Drive_Folder").toString().startsWith(NoDriveRoot))
        from = NoDriveRoot;
    cd.close();
    // An empty prefix would match each path of the disk, and the updates would put the new root in
    // front of all of them.
    if (from.isEmpty())
        return;
    // The placeholder is tested first, since closed("?:") would give "?:/" and not the form in
    // which the catalog keeps it.
    const QString to = IsNoDriveRoot(pDiskLetter) ? NoDriveRoot : closed(pDiskLetter);
    const QVariantList params = {to, from, QVariant(IDCD)};
    // Only paths that begin with the old root, letter case included, change.
    ERR_LINE;
    // With the old root "/media/a/" (9 characters), "/media/a/docs/" keeps what starts at
    // character 10, "docs/", behind the new root. Comparing with substr rather than LIKE keeps "_"
    // and "%" in a mount point from acting as wildcards.
    CatalogDatabase.execute(QStringLiteral("UPDATE Paths SET Path = ?1 || substr(Path, length(?2) + 1) "
                                           "WHERE IDCD = ?3 AND substr(Path, 1, length(?2)) = ?2 COLLATE BINARY"),
                            params);
    // Scopes with a Mode belong to a tree node whose id happens to equal the disk's.
    ERR_LINE;
    CatalogDatabase.execute(QStringLiteral("UPDATE SearchWhere SET Path = ?1 || substr(Path, length(?2) + 1) "
                                           "WHERE IDCD = ?3 AND Mode IS NULL "
                                           "AND substr(Path, 1, length(?2)) = ?2 COLLATE BINARY"),
                            params);
}

bool IsNoDriveRoot(const QString& root)
{
    return root == u"?:" || root == NoDriveRoot || root == u"?:/";
}

} // namespace DriveInfo
