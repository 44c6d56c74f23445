#pragma once
// A small machine for the volume layer: a mount table, sysfs and udev's /dev/disk links in a
// temporary folder, figures for the sizes of its mounts, and optical drives whose medium the
// test chooses. A FakeVolumes installs itself as the program's volume layer while it lives.

#include "platform/OpticalDrives.h"
#include "platform/VolumeLayer.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// A recorded table of contents: one (CONTROL field, start "mm:ss:ff") per track from track 1
// on, and the lead-out's position.
TableOfContents recordedToc(const QList<std::pair<int, QString>>& tracks, const QString& leadOut, int firstTrack = 1);
// count tracks of four minutes each from 0:02:00 on; controls: the CONTROL field of each
// (audio when missing), 4 for a data track.
TableOfContents fourMinuteTracks(int count, const QList<int>& controls = {});

// The answer of a drive to READ TOC/PMA/ATIP in format 0 (the table of contents) for toc:
// the 4-byte header and one 8-byte descriptor per track and for the lead-out, addresses in
// minute-second-frame form (msf) or as logical block addresses.
QByteArray readTocAnswer(const TableOfContents& toc, bool msf);

// Optical drives that answer from a table and record every tray request and SCSI command.
// Every device opens unless it is marked missing; a drive answers READ TOC from its recorded
// table of contents (or "medium not present" without one) and refuses other commands.
class FakeOpticalDrives : public OpticalDrives {
public:
    struct Request {
        QString device;
        QString action; // "lock", "unlock", "eject", "close"
    };
    // A scripted answer to the next SCSI command of a device.
    struct ScsiScript {
        bool delivered = true;
        quint8 status = 0;
        QByteArray data;  // copied into the caller's buffer
        QByteArray sense; // the first bytes of the sense area
    };

    void setMedium(const QString& device, Medium medium) { m_media.insert(device, medium); }
    // The disc's table of contents; also makes the medium Audio when none was set.
    void setToc(const QString& device, const TableOfContents& toc);
    void setMissing(const QString& device) { m_missing << device; }
    void scriptNextScsi(const QString& device, const ScsiScript& script) { m_scripts.insert(device, script); }

    Medium medium(const QString& device) override { return m_media.value(device, Medium::NoDisc); }
    bool lockDoor(const QString& device, bool lock) override;
    bool eject(const QString& device) override;
    bool closeTray(const QString& device) override;
    bool canOpen(const QString& device) override { return !m_missing.contains(device); }
    std::optional<TableOfContents> tableOfContents(const QString& device) override;
    std::optional<ScsiOutcome> sendScsi(const QString& device, const ScsiCommand& command) override;
    std::optional<ScsiAddress> scsiAddress(const QString& device) override;

    const QList<Request>& requests() const { return m_requests; }
    // The command blocks sent, with their devices and time-outs.
    struct SentCommand {
        QString device;
        QByteArray cdb;
        bool fromDevice = true;
        quint32 bufferLength = 0;
        quint32 timeoutSeconds = 0;
    };
    const QList<SentCommand>& scsiCommands() const { return m_sent; }
    int tocReads() const { return m_tocReads; }

private:
    QHash<QString, Medium> m_media;
    QHash<QString, TableOfContents> m_tocs;
    QHash<QString, ScsiScript> m_scripts;
    QStringList m_missing;
    QList<Request> m_requests;
    QList<SentCommand> m_sent;
    int m_tocReads = 0;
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
