#pragma once
// The machine's drives as the program sees them: one Volume per mounted real file system and
// one per optical drive that holds no mounted disc. Everything is read afresh on each call
// from the kernel's mount table (/proc/self/mountinfo), sysfs (/sys/block and its links),
// udev's /dev/disk/by-uuid and by-label links and statvfs, all below one system root, so
// that tests can hand the layer a small fake tree. UI thread only; nothing is cached.

#include "platform/OpticalDrives.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The kind of a drive as the system tells it. The floppy test on a removable drive's size
// is the caller's (DriveInfo::uGetDriveType); only a floppy controller's drive is Floppy here.
enum class DriveKind { Unknown, Removable, Fixed, Remote, CdRom, RamDisk, Floppy };

struct VolumeSpace {
    double total = 0; // bytes
    // The free bytes a user may write: those the file system keeps for the superuser (ext4 keeps
    // some on every disk) are not counted, as the desktop's file managers and df count them.
    double free = 0;
};

struct Volume {
    // The mount point closed by "/"; for an optical drive without a mounted disc, its device
    // node closed by "/" ("/dev/sr0/").
    QString root;
    QString device; // the mount's source: "/dev/sdb1", "server:/export", "tmpfs"
    QString fsType; // as the system names it: "vfat", "ext4", "nfs4"; "CDDA" for an audio CD
    QString label;  // "" when the volume has none
    QString serial; // "XXXX-XXXX" for FAT, exFAT and NTFS, the UUID text for others, "" when none
    DriveKind kind = DriveKind::Unknown;
    bool mounted = false; // false for an optical drive listed by its device
    // Filled only when the layer is asked for details:
    bool ready = false;   // the volume can be read now
    double capacity = 0;  // bytes; 0 when not ready
    double freeSpace = 0; // bytes a user may write (VolumeSpace::free); 0 when not ready
};

class VolumeLayer {
public:
    // systemRoot: the folder that stands for "/" when the layer reads proc, sys and dev.
    // Mount points themselves are used as the mount table gives them. optical: the drives'
    // tray and medium control (not owned); the system's when null.
    explicit VolumeLayer(QString systemRoot = QStringLiteral("/"), OpticalDrives* optical = nullptr);
    virtual ~VolumeLayer();
    VolumeLayer(const VolumeLayer&) = delete;
    VolumeLayer& operator=(const VolumeLayer&) = delete;

    enum class Detail {
        Identity, // root, device, file system, label, serial and kind: no call that may touch a medium
        Full      // also readiness, capacity and free space (statvfs, the optical drive's status)
    };

    // Every volume: the mounts in the order of the mount table, then the optical drives
    // without a mounted disc in the order of their names. Empty when the table cannot be read.
    QList<Volume> volumes(Detail detail = Detail::Full) const;
    // The volume whose root is root (a closing "/" is added when missing), with every detail.
    std::optional<Volume> volume(const QString& root) const;

    // Whether path (absolute, with or without a closing "/") is the root of a volume.
    bool isVolumeRoot(const QString& path) const;
    // The root of the volume that holds path; "" when none does (a relative path). An existing
    // path is taken with its symbolic links resolved, so the root need not begin the path as
    // given: a caller that stores both stores the resolved path (QFileInfo::canonicalFilePath).
    QString volumeRootOf(const QString& path) const;
    // The mounted file system that holds path, with every detail: the volume of volumeRootOf,
    // or a RAM file system of the system's own below /dev, /run and the like, which the drive
    // list leaves out (a catalog may still lie on /dev/shm). Nothing for a relative path.
    std::optional<Volume> volumeHolding(const QString& path) const;

    // The device nodes of the machine's optical drives ("/dev/sr0"), in the order of their
    // names, whether or not they hold a disc.
    QStringList opticalDevices() const;

    OpticalDrives& optical() const { return *m_optical; }
    const QString& systemRoot() const { return m_root; }

    // The 32-bit serial number of a FAT or NTFS volume as the program writes it: upper-case
    // hexadecimal padded to eight digits, split by "-" after the fourth ("0000-ABCD").
    static QString serialText(quint32 serial);

    // The layer every operation uses; the one over this machine unless a test installs another.
    static VolumeLayer& current();
    // Installs layer (not owned); nullptr restores the machine's.
    static void setCurrent(VolumeLayer* layer);

protected:
    // Size and free space of the file system mounted at mountPoint; nothing when it cannot be
    // read. Tests give fixed figures for their fake mounts.
    virtual std::optional<VolumeSpace> space(const QString& mountPoint) const;

private:
    // The volumes, and with systemAreas also the RAM file systems of the system's own folders.
    QList<Volume> mounts(Detail detail, bool systemAreas) const;
    // path without "." and "..", its links resolved when it exists, closed by "/"; "" when
    // it is relative.
    static QString resolved(const QString& path);
    QString sysPath(const QString& path) const;
    void addDetails(Volume& v) const;

    QString m_root;
    OpticalDrives* m_optical;
};
