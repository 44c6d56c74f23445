#pragma once
// A small machine for the volume layer: a mount table, sysfs and udev's /dev/disk links in a
// temporary folder, figures for the sizes of its mounts, and optical drives whose medium the
// test chooses. A FakeVolumes installs itself as the program's volume layer while it lives.

#include "platform/OpticalDrives.h"
#include "platform/VolumeLayer.h"

#include <QHash>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// Optical drives that answer from a table and record every tray request.
class FakeOpticalDrives : public OpticalDrives {
public:
    struct Request {
        QString device;
        QString action; // "lock", "unlock", "eject", "close"
    };

    void setMedium(const QString& device, Medium medium) { m_media.insert(device, medium); }
    Medium medium(const QString& device) override { return m_media.value(device, Medium::NoDisc); }
    bool lockDoor(const QString& device, bool lock) override;
    bool eject(const QString& device) override;
    bool closeTray(const QString& device) override;

    const QList<Request>& requests() const { return m_requests; }

private:
    QHash<QString, Medium> m_media;
    QList<Request> m_requests;
};

// The temporary tree and the drives, made before the layer that reads them.
struct FakeVolumesTree {
    FakeVolumesTree();
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeOpticalDrives> opticalDrives;
};

class FakeVolumes : private FakeVolumesTree, public VolumeLayer {
public:
    FakeVolumes();
    ~FakeVolumes() override;

    // Where the disks sit.
    enum class Bus { Sata, Usb, Virtual };

    // A whole disk in /sys/block. removable: its removable flag; optical: SCSI type 5.
    void addDisk(const QString& name, int major, int minor, Bus bus, bool removable = false, bool optical = false);
    // A partition of a disk added before.
    void addPartition(const QString& disk, const QString& name, int major, int minor);
    // A device mapped over others (dm-0 over sdb1, …).
    void addMapped(const QString& name, int major, int minor, const QStringList& slaves);
    // The /dev/disk/by-uuid and by-label links of a device ("sdb1").
    void addUuid(const QString& device, const QString& uuid);
    void addLabel(const QString& device, const QString& escapedLabel);
    // A link of the fake tree ("dev/mapper/vault" to "../dm-0").
    void addLink(const QString& relativePath, const QString& target) const;
    // What udev knows of a device ("8:17"): its file system type.
    void addUdevType(const QString& dev, const QString& fsType);

    // One line of the mount table; its paths are escaped as the kernel does.
    void addMount(const QString& dev, const QString& fsRoot, const QString& mountPoint, const QString& fsType,
                  const QString& source, const QString& superOptions = QStringLiteral("rw"));
    // The sizes statvfs gives for a mount point (closed by "/"); without, it cannot be read.
    void setSpace(const QString& mountPoint, std::optional<VolumeSpace> space);

    // A real folder of the temporary tree, made when missing and given without a closing "/".
    QString folder(const QString& relative) const;

    FakeOpticalDrives& drives() { return *opticalDrives; }

protected:
    std::optional<VolumeSpace> space(const QString& mountPoint) const override;

private:
    QString diskPath(const QString& name) const;
    void write(const QString& path, const QByteArray& content) const;

    QHash<QString, QString> m_devicePaths; // kernel name -> path below sys/
    QHash<QString, std::optional<VolumeSpace>> m_space;
    QByteArray m_table;
    int m_nextMountId = 20;
};
