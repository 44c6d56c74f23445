#include "platform/ScsiPassThrough.h"

#include "base/RunTimeErrors.h"
#include "platform/OpticalDrives.h"
#include "platform/VolumeLayer.h"

ScsiPassThrough::ScsiPassThrough()
    : m_drives(VolumeLayer::current().optical())
    , m_devices(VolumeLayer::current().opticalDevices())
{
}

std::optional<QString> ScsiPassThrough::lookup(const QString& drive)
{
    if (!m_filled) {
        for (const QString& device : m_devices)
            m_opened.insert(device, m_drives.canOpen(device));
        m_filled = true;
    }
    QString device = drive;
    while (device.size() > 1 && device.endsWith(u'/'))
        device.chop(1);
    if (!m_opened.value(device, false))
        return std::nullopt;
    return device;
}

bool ScsiPassThrough::Installed()
{
    return !m_devices.isEmpty() && lookup(DriveHandle(1)).has_value();
}

QString ScsiPassThrough::DriveHandle(qint16 index)
{
    if (index < 1 || index > m_devices.size())
        RunTimeError::raise(RunTimeError::SubscriptOutOfRange);
    return m_devices[index - 1];
}

quint8 ScsiPassThrough::HostAdapter(const QString& handle)
{
    const std::optional<QString> device = lookup(handle);
    const std::optional<ScsiAddress> a = device ? m_drives.scsiAddress(*device) : std::nullopt;
    return a ? quint8(a->host) : 0;
}

quint8 ScsiPassThrough::TargetID(const QString& handle)
{
    const std::optional<QString> device = lookup(handle);
    const std::optional<ScsiAddress> a = device ? m_drives.scsiAddress(*device) : std::nullopt;
    return a ? quint8(a->target) : 0;
}

quint8 ScsiPassThrough::LUN(const QString& handle)
{
    const std::optional<QString> device = lookup(handle);
    const std::optional<ScsiAddress> a = device ? m_drives.scsiAddress(*device) : std::nullopt;
    return a ? quint8(a->lun) : 0;
}

qint32 ScsiPassThrough::ExecCMD(const QString& drive, const quint8* cdb, quint8 CDBLen, qint32 direction,
                                quint8* buffer, qint32 bufferlen, qint16& timeout)
{
    const std::optional<QString> device = lookup(drive);
    if (!device)
        return NoDevice;
    if (timeout == 0)
        timeout = DefaultTimeout;
    if (CDBLen < 1 || CDBLen > 16 || !cdb || bufferlen < 0)
        return 255;

    ScsiCommand command;
    command.cdb = QByteArray(reinterpret_cast<const char*>(cdb), CDBLen);
    command.fromDevice = direction == 0;
    command.buffer = buffer;
    command.bufferLength = quint32(bufferlen);
    command.timeoutSeconds = quint32(timeout < 0 ? 0 : timeout);
    const std::optional<ScsiOutcome> outcome = m_drives.sendScsi(*device, command);
    const ScsiOutcome o = outcome.value_or(ScsiOutcome{});
    m_sk = o.sense[2];
    m_asc = o.sense[12];
    m_ascq = o.sense[13];
    return o.delivered ? qint32(o.status) : 255;
}
