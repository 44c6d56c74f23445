#pragma once
// Tray, medium, table of contents and SCSI pass-through of optical drives through the Linux
// cdrom driver and SG_IO. Every call is best effort and silent: a drive that cannot be opened
// (no such device, no access to the cdrom group) answers false, Unknown or nothing. Tests put
// a stand-in in its place.

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// One track of a disc's table of contents as the drive reports it: its number, its ADR and
// CONTROL fields and its start as minute, second and frame counted from the start of the
// disc, the two-second lead-in included (track 1 usually starts at 0:02:00, frame 150).
struct TocTrack {
    int number = 0;
    quint8 adr = 0;
    quint8 control = 0;
    int minute = 0;
    int second = 0;
    int frame = 0;

    // The start in frames, 75 to a second.
    int frames() const { return minute * 4500 + second * 75 + frame; }
};

// The table of contents of a disc: the tracks from the first to the last track number, in
// order, and the lead-out, where the last track ends.
struct TableOfContents {
    int firstTrack = 0;
    int lastTrack = 0;
    QList<TocTrack> tracks;
    TocTrack leadOut;

    // Whether this can be the table of a CD: track numbers 1 to 99 without gaps, one entry
    // each, positions that are minutes, seconds below 60 and frames below 75, starts that
    // never go back, and a lead-out after the last start.
    bool isPlausible() const;
};

// One SCSI command for a drive, with the caller's data buffer. The buffer is handed to the
// kernel as it is and must stay valid until the command returns.
struct ScsiCommand {
    QByteArray cdb;         // the command descriptor block, 1 to 16 bytes
    bool fromDevice = true; // data flows from the drive into the buffer
    quint8* buffer = nullptr;
    quint32 bufferLength = 0;
    quint32 timeoutSeconds = 0;
};

// What came back of a command: whether it reached the drive and returned, the drive's SCSI
// status byte (0 good, 2 check condition, …) and the sense data (fixed format).
struct ScsiOutcome {
    bool delivered = false;
    quint8 status = 0;
    std::array<quint8, 32> sense{};
};

// Where a drive sits on its SCSI host.
struct ScsiAddress {
    int host = 0;
    int channel = 0;
    int target = 0;
    int lun = 0;
};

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

    // Whether the device can be opened for commands now.
    virtual bool canOpen(const QString& device) = 0;
    // The table of contents of the disc in the drive; nothing when there is no disc or it
    // cannot be read, or when what the drive answers is no table of contents of a CD.
    virtual std::optional<TableOfContents> tableOfContents(const QString& device) = 0;
    // Sends one SCSI command; nothing when the device cannot be opened.
    virtual std::optional<ScsiOutcome> sendScsi(const QString& device, const ScsiCommand& command) = 0;
    virtual std::optional<ScsiAddress> scsiAddress(const QString& device) = 0;

    // The drives of this machine.
    static OpticalDrives& system();
};

// The implementation over the kernel's cdrom driver and its SCSI generic interface.
class LinuxOpticalDrives : public OpticalDrives {
public:
    Medium medium(const QString& device) override;
    bool lockDoor(const QString& device, bool lock) override;
    bool eject(const QString& device) override;
    bool closeTray(const QString& device) override;
    bool canOpen(const QString& device) override;
    std::optional<TableOfContents> tableOfContents(const QString& device) override;
    std::optional<ScsiOutcome> sendScsi(const QString& device, const ScsiCommand& command) override;
    std::optional<ScsiAddress> scsiAddress(const QString& device) override;
};
