#pragma once
// The one way the optical-drive code sends raw SCSI (MMC) commands to a CD or DVD drive.
// Two classes answer it: ScsiPassThrough, which passes commands to the drive's device node through
// the kernel (SG_IO), and AbsentScsiLayer, the older access layer, which this system does not have.
// A drive handle is a text that names one device to an implementation; callers take handles
// from DriveHandle and pass them back unchanged.

#include <QString>

class ISCSI {
public:
    virtual ~ISCSI() = default;

    // The name of the access method.
    virtual QString Interface() const = 0;
    // The sense data of the last ExecCMD: additional sense code qualifier, additional sense
    // code and the sense key byte.
    virtual quint8 LastASCQ() const = 0;
    virtual quint8 LastASC() const = 0;
    virtual quint8 LastSK() const = 0;
    // The access layer says it is ready.
    virtual bool Initialized() = 0;
    // The access layer is present on this machine.
    virtual bool Installed() = 0;
    // The CD-ROM devices found.
    virtual qint16 DriveCount() = 0;
    // The drive of a handle, as the rest of the program names drives.
    virtual QString DriveChar(const QString& handle) = 0;
    // The handle of the index-th device, counted from 1; error 9 outside 1 to DriveCount.
    virtual QString DriveHandle(qint16 index) = 0;
    virtual quint8 HostAdapter(const QString& handle) = 0;
    virtual quint8 TargetID(const QString& handle) = 0;
    virtual quint8 LUN(const QString& handle) = 0;

    // Sends CDBLen bytes of cdb (1 to 16) to the drive; direction 0 reads bufferlen bytes
    // from the drive into buffer, any other value writes them to it. timeout is in seconds
    // (an implementation may write a default back). Returns the SCSI status byte the drive
    // answered (0 good, 2 check condition, …), or 255 when the request failed.
    virtual qint32 ExecCMD(const QString& drive, const quint8* cdb, quint8 CDBLen, qint32 direction, quint8* buffer,
                           qint32 bufferlen, qint16& timeout) = 0;
};
