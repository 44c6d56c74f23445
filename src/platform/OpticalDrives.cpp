#include "platform/OpticalDrives.h"

#include <QFile>

#include <fcntl.h>
#include <linux/cdrom.h>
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

private:
    int m_fd;
};

} // namespace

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
    switch (drive.control(CDROM_DRIVE_STATUS, CDSL_CURRENT)) {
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
    switch (drive.control(CDROM_DISC_STATUS, 0)) {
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
    return drive.isOpen() && drive.control(CDROM_LOCKDOOR, lock ? 1 : 0) == 0;
}

bool LinuxOpticalDrives::eject(const QString& device)
{
    const DeviceHandle drive(device);
    return drive.isOpen() && drive.control(CDROMEJECT, 0) == 0;
}

bool LinuxOpticalDrives::closeTray(const QString& device)
{
    const DeviceHandle drive(device);
    return drive.isOpen() && drive.control(CDROMCLOSETRAY, 0) == 0;
}
