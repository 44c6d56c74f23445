#include "optical/OpticalTrays.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "core/DriveInfo.h"
#include "core/FileChecks.h"
#include "optical/DiscIdentity.h"
#include "optical/OpticalDialogs.h"
#include "platform/VolumeLayer.h"

namespace {

QString withoutClosingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

namespace OpticalTrays {

QString OpticalDevice(const QString& drive)
{
    ErrScope err("OpticalTrays.OpticalDevice(drive)", drive);
    ERR_LINE;
    if (drive.isEmpty())
        return {};
    const VolumeLayer& layer = VolumeLayer::current();
    const QStringList devices = layer.opticalDevices();
    const QString bare = withoutClosingSlash(drive);
    if (devices.contains(bare))
        return bare;
    // A mounted disc: the drive whose device is mounted at this root.
    const QString root = bare + u'/';
    for (const Volume& v : layer.volumes(VolumeLayer::Detail::Identity)) {
        if (v.kind == DriveKind::CdRom && v.root == root && devices.contains(v.device))
            return v.device;
    }
    return {};
}

void CD_Eject(const QString& drive, qint32 Action)
{
    ErrScope err("OpticalTrays.CD_Eject(drive,Action)", drive, Action);
    ERR_LINE;
    const QString device = OpticalDevice(drive);
    if (device.isEmpty())
        return;
    OpticalDrives& drives = VolumeLayer::current().optical();
    ERR_LINE;
    if (Action == IOCTL_STORAGE_EJECT_MEDIA)
        drives.eject(device);
    else if (Action == IOCTL_STORAGE_LOAD_MEDIA)
        drives.closeTray(device);
}

bool LockCD(QString& sDrive, bool bLock)
{
    ErrScope err("OpticalTrays.LockCD(sDrive,bLock)", sDrive, bLock);
    ERR_LINE;
    const QString device = OpticalDevice(sDrive);
    if (device.isEmpty())
        return false;
    sDrive = device;
    ERR_LINE;
    return VolumeLayer::current().optical().lockDoor(device, bLock);
}

void EjectCD(bool pEject, bool pFromTray)
{
    ErrScope err("OpticalTrays.EjectCD(pEject,pFromTray)", pEject, pFromTray);
    ERR_LINE;
    const QString drive = DriveInfo::GetCDDriveName();
    if (drive.isEmpty()) {
        ERR_LINE;
        Prompts::warning(lngNoOpticalDrive);
        return;
    }
    if (drive == u"2") {
        ERR_LINE;
        if (OpticalDialogs* dialogs = OpticalDialogs::current())
            dialogs->ShowDriveChooser(pEject, pFromTray);
        return;
    }
    ERR_LINE;
    CD_Eject(drive, pEject ? IOCTL_STORAGE_EJECT_MEDIA : IOCTL_STORAGE_LOAD_MEDIA);
}

bool OpticalDrivePresent()
{
    ErrScope err("OpticalTrays.OpticalDrivePresent");
    ERR_LINE;
    if (!VolumeLayer::current().opticalDevices().isEmpty())
        return true;
    ERR_LINE;
    Prompts::warning(lngNoOpticalDrive);
    return false;
}

QList<DriveRow> IniDiskToEject()
{
    ErrScope err("OpticalTrays.IniDiskToEject");
    ERR_LINE;
    QList<DriveRow> rows;
    for (const QString& root : DriveInfo::GetDriveNames()) {
        ERR_LINE;
        if (DriveInfo::uGetDriveType(root, false) != DriveTypeCode::CDROM)
            continue;
        QString text = DriveInfo::GetPathWithNoSlash(root);
        const QString label = DriveInfo::GetDriveInfo(root, 2).value_or(QString());
        if (!label.isEmpty())
            text = QString(label + QStringLiteral(" (") + text + u')').trimmed();
        rows << DriveRow{root, text};
    }
    return rows;
}

std::optional<QString> GetCDCode(const QString& root)
{
    ErrScope err("OpticalTrays.GetCDCode(root)", root);
    ERR_LINE;
    const QString drive = DriveInfo::GetDriveName(root);
    if (!DriveInfo::GetDriveInfo(drive, 2)) {
        Prompts::error(lngNoDiskInDriveScan);
        return std::nullopt;
    }
    // A disc listed by its drive's device is an audio CD, which has no files to list; a
    // mounted disc with nothing on it has no code worth giving.
    ERR_LINE;
    const std::optional<Volume> volume = VolumeLayer::current().volume(drive);
    if (volume && volume->mounted) {
        QString folder = drive;
        if (FileChecks::DiskIsEmpty(folder)) {
            Prompts::error(lngDiskIsEmpty);
            return std::nullopt;
        }
    }
    ERR_LINE;
    DiscIdentity info;
    info.Init(drive);
    if (!info.hasTable()) {
        Prompts::error(lngNoDiskInDriveScan);
        return std::nullopt;
    }
    return info.QueryString();
}

} // namespace OpticalTrays
