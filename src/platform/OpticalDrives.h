#pragma once
// Tray and medium control of optical drives through the Linux cdrom ioctls. Every call is
// best effort and silent: a drive that cannot be opened (no such device, no access to the
// cdrom group) answers false or Unknown. Tests put a stand-in in its place.

#include <QString>

class OpticalDrives {
public:
    // What is in the drive, as far as the drive can tell without reading the disc.
    enum class Medium { Unknown, NoDisc, TrayOpen, NotReady, Data, Audio, Mixed };

    virtual ~OpticalDrives() = default;

    // device: the device node, for example "/dev/sr0".
    virtual Medium medium(const QString& device) = 0;
    // Prevents (lock true) or allows the removal of the medium.
    virtual bool lockDoor(const QString& device, bool lock) = 0;
    virtual bool eject(const QString& device) = 0;
    virtual bool closeTray(const QString& device) = 0;

    // The drives of this machine.
    static OpticalDrives& system();
};

// The implementation over the kernel's cdrom driver.
class LinuxOpticalDrives : public OpticalDrives {
public:
    Medium medium(const QString& device) override;
    bool lockDoor(const QString& device, bool lock) override;
    bool eject(const QString& device) override;
    bool closeTray(const QString& device) override;
};
