#pragma once
// Drives and volumes for the rest of the program: the drive list, each drive's kind, label,
// serial number, file system and space, the kinds' display names, image keys and commands, the
// check before a catalogued path is opened, and the optical drives' tray locks.
// A drive root is a volume's mount point closed by "/" (an optical drive without a mounted
// disc: its device node closed by "/"). Runs on the UI thread.

#include <QString>
#include <QStringList>

#include <optional>

// The kind of a catalogued disk, as stored in CDs.DriveType and used as its image key.
namespace DriveTypeCode {
inline const QString ALL = QStringLiteral("ALL");
inline const QString FLOPPY = QStringLiteral("FLOPPY");
inline const QString FIXED = QStringLiteral("FIXED");
inline const QString REMOTE = QStringLiteral("REMOTE");
inline const QString CDROM = QStringLiteral("CDROM");
inline const QString REMOVABLE = QStringLiteral("REMOVABLE");
inline const QString RAMDISK = QStringLiteral("RAMDISK");
inline const QString FOLDER = QStringLiteral("FOLDER");
inline const QString UNKNOWN = QStringLiteral("UNKNOWN");

// The largest removable medium that is taken for a floppy disk, in bytes.
constexpr double FloppyMaxBytes = 1457664;
} // namespace DriveTypeCode

namespace DriveInfo {

// The root a disk entered by hand carries in CDs.Drive_Folder (its DriveRoot is Null): no
// particular volume.
inline const QString NoDriveRoot = QStringLiteral("?:\\");

// Whether a root the user chose stands for no particular volume: "?:", NoDriveRoot or "?:/".
bool IsNoDriveRoot(const QString& root);

// The roots of every drive, in the order the system lists them.
QStringList GetDriveNames();
// The root of the only CD/DVD drive; "2" when there are more; "" when there is none.
QString GetCDDriveName();
// Releases the tray lock of every CD/DVD drive.
void UnlockAllCD();

// sBrowse without one closing "/".
QString GetPathWithNoSlash(const QString& sBrowse);
// The root of the drive that holds sBrowse; sBrowse closed by "/" when no drive holds it.
QString GetDriveName(const QString& sBrowse);
// iType 1: the serial number text; 2: the label; 3: the file system's name. Nothing when the
// volume cannot be read or iType is another number.
std::optional<QString> GetDriveInfo(const QString& strDrive, int iType);
// The DriveTypeCode of the drive whose root is Browse (never FOLDER or ALL). With CheckFloppy
// a removable drive of at most 1,457,664 bytes, or whose size cannot be read, is a FLOPPY.
QString uGetDriveType(const QString& Browse, bool CheckFloppy);

// The free space of the volume that holds path, what a user may write there, as display text:
// "999 bytes", "1.50 KB (1,536 bytes)". An empty path stands for the open catalog file.
QString GetFreeSpace(const QString& path = {});
// The largest file this program may write, the file-size limit of its process (ulimit -f), as
// display text like GetFreeSpace's; the empty text when there is no such limit.
QString GetFileSizeLimit();
// Free bytes (what a user may write) and total bytes of the volume that holds path; 0 when it
// cannot be read.
double GetFreeSpaceWork(const QString& path);
double GetCapacityWork(const QString& path);

// The image key and the command id of a disk's kind; a folder disk is a FOLDER whatever its
// stored kind. Anything that is not a stored kind gives the UNKNOWN row.
QString strGetDriveIcon(bool IsFolder, const QString& DriveType);
int TB_GetDriveIcon(bool IsFolder, const QString& DriveType);
// The singular and the plural display name of a kind (pass FOLDER for a folder disk).
QString strGetDriveType(const QString& DriveType);
QString strGetDriveTypeS(const QString& DriveType);

// A number of bytes as display text: the exact count below 1000 bytes; from 1000 on the size
// with its unit, followed by the exact count in brackets when withExactCount is set.
QString sizeText(double bytes, bool withExactCount);

// The volume a catalogued disk was scanned from, as the catalog keeps it.
struct StoredRoot {
    QString root;   // CDs.DriveRoot; empty when not known
    QString serial; // CDs.SN
    QString label;  // CDs.Label
};

// The check before a catalogued file or folder is opened: its drive is present, holds a
// readable medium and still has the path. When the stored root is not mounted now but a
// volume with the same serial number (else the same label) is, that volume stands in for it
// and pName is moved onto its root. Otherwise shows why not and returns false.
bool FileManager(QString& pName, const StoredRoot& stored = {});

// Moves the stored paths of disk IDCD (its folders and its own search scopes) from the disk's
// stored root (CDs.DriveRoot) to pDiskLetter, the root the user gave the disk now. Runs inside
// the caller's transaction, before the caller writes the new root into the disk's own row,
// which this leaves alone. A disk on no particular volume (no stored root, its path under
// NoDriveRoot) has its paths under that placeholder, and pDiskLetter "?:" moves
// them there; a disk with neither keeps its paths.
void UpdateDriveDiskInPath(qint32 IDCD, const QString& pDiskLetter);

} // namespace DriveInfo
