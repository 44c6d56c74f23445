#pragma once
// The trays of the optical drives: open, close and lock, the choice of the drive when the
// machine has several, and the drive lists of the drive chooser and the disc-code window.
// A drive is named by its root as the drive list gives it (a mount point, or the device
// node closed by "/" when no disc is mounted) or by its device node; only the machine's
// optical drives are ever addressed.

#include <QList>
#include <QString>

#include <optional>

namespace OpticalTrays {

// The two tray actions of CD_Eject.
constexpr qint32 IOCTL_STORAGE_EJECT_MEDIA = 0x2D4808;
constexpr qint32 IOCTL_STORAGE_LOAD_MEDIA = 0x2D480C;

// The device node of the optical drive named by drive: its root (a mounted disc's mount
// point, or "/dev/sr0/"), or its device node with or without a closing "/". "" when drive
// names no optical drive of this machine.
QString OpticalDevice(const QString& drive);

// Opens (IOCTL_STORAGE_EJECT_MEDIA) or closes (IOCTL_STORAGE_LOAD_MEDIA) the tray of drive;
// a mounted disc is unmounted first when the desktop allows it. Silent: another action, a
// drive that is not an optical drive or cannot be opened, and a refusal do nothing.
void CD_Eject(const QString& drive, qint32 Action);

// Prevents (bLock) or allows the removal of the medium of drive. sDrive becomes the drive's
// device node (it stays as it was when it names no optical drive). True when the drive did
// what was asked.
bool LockCD(QString& sDrive, bool bLock);

// The tray commands of the menus: with one optical drive its tray opens (pEject) or closes
// at once; with several the drive chooser opens (pFromTray: from the tray icon's menu); with
// none the user is told that the machine has no optical drive.
void EjectCD(bool pEject, bool pFromTray);

// For a command that needs an optical drive: true when the machine has one; otherwise the
// user is told that it has none, and false.
bool OpticalDrivePresent();

// One row of a drive list: the drive's root as key, and as text the root without its
// closing "/", preceded by the volume label and put in brackets when there is a label
// ("Audio CD (/dev/sr0)", "/dev/sr1").
struct DriveRow {
    QString key;
    QString text;
};
// IniDiskToEject: the rows of the machine's optical drives, in the order of the drive list.
QList<DriveRow> IniDiskToEject();

// The CD code of the disc in the drive whose root is root: the disc's CDDB query text, which
// also becomes LastCDDBQuery. Nothing, after a message, when the drive holds no disc
// ("No disk in the drive.", also when the disc's table of contents cannot be read) or a
// mounted disc holds nothing ("The disk is empty.").
std::optional<QString> GetCDCode(const QString& root);

} // namespace OpticalTrays
