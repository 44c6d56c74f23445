#pragma once
// SCSI pass-through to the optical drives' device nodes (the kernel's SG_IO). A handle is a
// drive's device node ("/dev/sr0"). The drives are the ones known when the instance is made;
// whether each can be opened is settled at the first use of a handle and kept for the life
// of the instance, so a drive added later is not reached through it.

#include "platform/ISCSI.h"

#include <QHash>
#include <QStringList>

#include <optional>

class OpticalDrives;

class ScsiPassThrough : public ISCSI {
public:
    // Outcome of ExecCMD for a drive that is not one of the instance's optical drives or
    // that could not be opened.
    static constexpr qint32 NoDevice = 24;
    // The time-out given when the caller gives none: three hours.
    static constexpr qint16 DefaultTimeout = 10800;

    // The optical drives and their device access of the current volume layer.
    ScsiPassThrough();

    QString Interface() const override { return QStringLiteral("SPTI"); }
    quint8 LastASCQ() const override { return m_ascq; }
    quint8 LastASC() const override { return m_asc; }
    quint8 LastSK() const override { return m_sk; }
    bool Initialized() override { return true; }
    // True when the first optical drive can be opened; false on a machine without one.
    bool Installed() override;
    qint16 DriveCount() override { return qint16(m_devices.size()); }
    QString DriveChar(const QString& handle) override { return handle; }
    QString DriveHandle(qint16 index) override;
    quint8 HostAdapter(const QString& handle) override;
    quint8 TargetID(const QString& handle) override;
    quint8 LUN(const QString& handle) override;

    // drive: a device node, also closed by "/" as drive roots are ("/dev/sr0/"). A timeout
    // of 0 becomes DefaultTimeout, written back. A command block of more than 16 bytes is
    // not sent (255). The sense bytes are kept from every command that was sent.
    qint32 ExecCMD(const QString& drive, const quint8* cdb, quint8 CDBLen, qint32 direction, quint8* buffer,
                   qint32 bufferlen, qint16& timeout) override;

private:
    // The device of a drive text when it is one of the drives and could be opened.
    std::optional<QString> lookup(const QString& drive);

    OpticalDrives& m_drives;
    QStringList m_devices;
    QHash<QString, bool> m_opened; // filled at the first lookup
    bool m_filled = false;
    quint8 m_sk = 0;
    quint8 m_asc = 0;
    quint8 m_ascq = 0;
};
