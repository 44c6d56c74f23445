#include "platform/OpticalDrives.h"

#include "platform/SgIo.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

#include <cerrno>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <scsi/scsi.h>
#include <scsi/scsi_ioctl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// An open descriptor of a drive, closed when it goes. O_NONBLOCK opens a drive even when it
// holds no disc or its tray is open.
class DeviceHandle {
public:
    explicit DeviceHandle(const QString& device)
        : m_fd(::open(QFile::encodeName(device).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {
    }
    ~DeviceHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DeviceHandle(const DeviceHandle&) = delete;
    DeviceHandle& operator=(const DeviceHandle&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int control(unsigned long request, long argument) const { return ::ioctl(m_fd, request, argument); }
    int control(unsigned long request, void* argument) const { return ::ioctl(m_fd, request, argument); }

private:
    int m_fd;
};

bool validPosition(const TocTrack& t)
{
    return t.minute >= 0 && t.minute < 256 && t.second >= 0 && t.second < 60 && t.frame >= 0 && t.frame < 75;
}

TocTrack trackFrom(const cdrom_tocentry& e)
{
    TocTrack t;
    t.number = e.cdte_track;
    t.adr = e.cdte_adr;
    t.control = e.cdte_ctrl;
    t.minute = e.cdte_addr.msf.minute;
    t.second = e.cdte_addr.msf.second;
    t.frame = e.cdte_addr.msf.frame;
    return t;
}

// A mounted disc holds the drive busy: the desktop's disk service unmounts it (as the user
// may, without a password), so that the tray can open. Nothing happens when the service is
// missing or refuses; a file system in use stays mounted.
void unmountThroughDiskService(const QString& device)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    const QString node = QFileInfo(device).fileName();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.UDisks2"), QStringLiteral("/org/freedesktop/UDisks2/block_devices/") + node,
        QStringLiteral("org.freedesktop.UDisks2.Filesystem"), QStringLiteral("Unmount"));
    call << QVariantMap();
    bus.call(call, QDBus::Block, 10000);
}

} // namespace

bool TableOfContents::isPlausible() const
{
    if (firstTrack < 1 || lastTrack > 99 || firstTrack > lastTrack)
        return false;
    if (tracks.size() != lastTrack - firstTrack + 1)
        return false;
    int previous = -1;
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        const TocTrack& t = tracks[i];
        if (t.number != firstTrack + int(i) || !validPosition(t) || t.frames() < previous)
            return false;
        previous = t.frames();
    }
    return validPosition(leadOut) && leadOut.frames() > previous;
}

OpticalDrives& OpticalDrives::system()
{
    static LinuxOpticalDrives drives;
    return drives;
}

OpticalDrives::Medium LinuxOpticalDrives::medium(const QString& device)
{
    const DeviceHandle drive(device);
    if (!drive.isOpen())
        return Medium::Unknown;
    switch (drive.control(CDROM_DRIVE_STATUS, long(CDSL_CURRENT))) {
    case CDS_NO_DISC:
        return Medium::NoDisc;
    case CDS_TRAY_OPEN:
        return Medium::TrayOpen;
    case CDS_DRIVE_NOT_READY:
        return Medium::NotReady;
    case CDS_DISC_OK:
        break;
    default:
        return Medium::Unknown;
    }
    switch (drive.control(CDROM_DISC_STATUS, 0L)) {
    case CDS_AUDIO:
        return Medium::Audio;
    case CDS_MIXED:
        return Medium::Mixed;
    case CDS_NO_DISC:
        return Medium::NoDisc;
    case CDS_NO_INFO:
        return Medium::Unknown;
    default:
        return Medium::Data;
    }
}

bool LinuxOpticalDrives::lockDoor(const QString& device, bool lock)
{
    const DeviceHandle drive(device);
    return drive.isOpen() && drive.control(CDROM_LOCKDOOR, long(lock ? 1 : 0)) == 0;
}

bool LinuxOpticalDrives::eject(const QString& device)
{
    {
        const DeviceHandle drive(device);
        if (!drive.isOpen())
            return false;
        if (drive.control(CDROMEJECT, 0L) == 0)
            return true;
        if (errno != EBUSY)
            return false;
    }
    unmountThroughDiskService(device);
    const DeviceHandle drive(device);
    return drive.isOpen() && drive.control(CDROMEJECT, 0L) == 0;
}

bool LinuxOpticalDrives::closeTray(const QString& device)
{
    const DeviceHandle drive(device);
    return drive.isOpen() && drive.control(CDROMCLOSETRAY, 0L) == 0;
}

bool LinuxOpticalDrives::canOpen(const QString& device)
{
    return DeviceHandle(device).isOpen();
}

std::optional<TableOfContents> LinuxOpticalDrives::tableOfContents(const QString& device)
{
    const DeviceHandle drive(device);
    if (!drive.isOpen() || drive.control(CDROM_DRIVE_STATUS, long(CDSL_CURRENT)) != CDS_DISC_OK)
        return std::nullopt;
    cdrom_tochdr header{};
    if (drive.control(CDROMREADTOCHDR, &header) != 0)
        return std::nullopt;
    TableOfContents toc;
    toc.firstTrack = header.cdth_trk0;
    toc.lastTrack = header.cdth_trk1;
    if (toc.firstTrack < 1 || toc.lastTrack > 99 || toc.firstTrack > toc.lastTrack)
        return std::nullopt;
    for (int n = toc.firstTrack; n <= toc.lastTrack; ++n) {
        cdrom_tocentry entry{};
        entry.cdte_track = static_cast<__u8>(n);
        entry.cdte_format = CDROM_MSF;
        if (drive.control(CDROMREADTOCENTRY, &entry) != 0)
            return std::nullopt;
        toc.tracks << trackFrom(entry);
    }
    cdrom_tocentry lead{};
    lead.cdte_track = CDROM_LEADOUT;
    lead.cdte_format = CDROM_MSF;
    if (drive.control(CDROMREADTOCENTRY, &lead) != 0)
        return std::nullopt;
    toc.leadOut = trackFrom(lead);
    if (!toc.isPlausible())
        return std::nullopt;
    return toc;
}

std::optional<ScsiOutcome> LinuxOpticalDrives::sendScsi(const QString& device, const ScsiCommand& command)
{
    const DeviceHandle drive(device);
    if (!drive.isOpen())
        return std::nullopt;
    SgIo::Request request;
    if (!SgIo::build(command, request))
        return ScsiOutcome{};
    const bool sent = drive.control(SG_IO, &request.header) == 0;
    return SgIo::outcome(request, sent);
}

std::optional<ScsiAddress> LinuxOpticalDrives::scsiAddress(const QString& device)
{
    const DeviceHandle drive(device);
    if (!drive.isOpen())
        return std::nullopt;
    struct {
        quint32 packed;
        quint32 hostUniqueId;
    } idLun{};
    if (drive.control(SCSI_IOCTL_GET_IDLUN, &idLun) != 0)
        return std::nullopt;
    return SgIo::addressFromIdLun(idLun.packed);
}
