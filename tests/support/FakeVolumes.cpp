#include "support/FakeVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>
#include <cstring>

TableOfContents recordedToc(const QList<std::pair<int, QString>>& tracks, const QString& leadOut, int firstTrack)
{
    const auto position = [](const QString& msf) {
        TocTrack t;
        const QStringList parts = msf.split(u':');
        t.minute = parts.value(0).toInt();
        t.second = parts.value(1).toInt();
        t.frame = parts.value(2).toInt();
        return t;
    };
    TableOfContents toc;
    toc.firstTrack = firstTrack;
    toc.lastTrack = firstTrack + int(tracks.size()) - 1;
    int number = firstTrack;
    for (const auto& [control, start] : tracks) {
        TocTrack t = position(start);
        t.number = number++;
        t.adr = 1;
        t.control = quint8(control);
        toc.tracks << t;
    }
    toc.leadOut = position(leadOut);
    toc.leadOut.number = 0xAA;
    toc.leadOut.adr = 1;
    return toc;
}

TableOfContents fourMinuteTracks(int count, const QList<int>& controls)
{
    QList<std::pair<int, QString>> tracks;
    for (int k = 0; k < count; ++k)
        tracks << std::pair(controls.value(k, 0), QStringLiteral("%1:02:00").arg(k * 4, 2, 10, QLatin1Char('0')));
    return recordedToc(tracks, QStringLiteral("%1:02:00").arg(count * 4, 2, 10, QLatin1Char('0')));
}

QByteArray readTocAnswer(const TableOfContents& toc, bool msf)
{
    QList<TocTrack> entries = toc.tracks;
    entries << toc.leadOut;
    const int dataLength = 2 + 8 * int(entries.size());
    QByteArray out;
    out.append(char(dataLength >> 8)).append(char(dataLength & 0xFF));
    out.append(char(toc.firstTrack)).append(char(toc.lastTrack));
    for (const TocTrack& t : entries) {
        out.append('\0').append(char((t.adr << 4) | (t.control & 0x0F))).append(char(t.number)).append('\0');
        if (msf) {
            out.append('\0').append(char(t.minute)).append(char(t.second)).append(char(t.frame));
        } else {
            const qint32 lba = t.frames() - 150;
            out.append(char(lba >> 24)).append(char(lba >> 16)).append(char(lba >> 8)).append(char(lba));
        }
    }
    return out;
}

void FakeOpticalDrives::setToc(const QString& device, const TableOfContents& toc)
{
    m_tocs.insert(device, toc);
    if (!m_media.contains(device))
        m_media.insert(device, Medium::Audio);
}

std::optional<TableOfContents> FakeOpticalDrives::tableOfContents(const QString& device)
{
    ++m_tocReads;
    const Medium m = medium(device);
    if (!canOpen(device) || (m != Medium::Audio && m != Medium::Data && m != Medium::Mixed))
        return std::nullopt;
    const auto it = m_tocs.constFind(device);
    if (it == m_tocs.constEnd() || !it->isPlausible())
        return std::nullopt;
    return *it;
}

std::optional<ScsiOutcome> FakeOpticalDrives::sendScsi(const QString& device, const ScsiCommand& command)
{
    if (!canOpen(device))
        return std::nullopt;
    m_sent << SentCommand{device, command.cdb, command.fromDevice, command.bufferLength, command.timeoutSeconds};
    ScsiScript answer;
    if (m_scripts.contains(device)) {
        answer = m_scripts.take(device);
    } else if (!command.cdb.isEmpty() && quint8(command.cdb[0]) == 0x43) {
        const auto toc = m_tocs.constFind(device);
        const Medium m = medium(device);
        if (toc != m_tocs.constEnd() && (m == Medium::Audio || m == Medium::Data || m == Medium::Mixed)) {
            answer.data = readTocAnswer(*toc, command.cdb.size() > 1 && (quint8(command.cdb[1]) & 0x02) != 0);
        } else {
            answer.status = 2; // check condition: not ready, medium not present
            answer.sense = QByteArray::fromHex("700002000000000a000000003a00");
        }
    } else {
        answer.status = 2; // check condition: illegal request, invalid command
        answer.sense = QByteArray::fromHex("700005000000000a000000002000");
    }
    ScsiOutcome o;
    o.delivered = answer.delivered;
    o.status = answer.status;
    for (qsizetype i = 0; i < answer.sense.size() && i < qsizetype(o.sense.size()); ++i)
        o.sense[size_t(i)] = quint8(answer.sense[i]);
    if (answer.delivered && command.buffer && command.fromDevice) {
        const qsizetype n = std::min<qsizetype>(answer.data.size(), qsizetype(command.bufferLength));
        std::memcpy(command.buffer, answer.data.constData(), size_t(n));
    }
    return o;
}

std::optional<ScsiAddress> FakeOpticalDrives::scsiAddress(const QString& device)
{
    if (!canOpen(device))
        return std::nullopt;
    // sr0 sits at host 1, target 0; sr1 at host 1, target 1, and so on.
    ScsiAddress a;
    a.host = 1;
    a.target = device.mid(device.lastIndexOf(u'r') + 1).toInt();
    return a;
}

bool FakeOpticalDrives::lockDoor(const QString& device, bool lock)
{
    m_requests << Request{device, lock ? QStringLiteral("lock") : QStringLiteral("unlock")};
    return true;
}

bool FakeOpticalDrives::eject(const QString& device)
{
    m_requests << Request{device, QStringLiteral("eject")};
    return true;
}

bool FakeOpticalDrives::closeTray(const QString& device)
{
    m_requests << Request{device, QStringLiteral("close")};
    return true;
}

FakeVolumesTree::FakeVolumesTree()
    : dir(std::make_unique<QTemporaryDir>())
    , opticalDrives(std::make_unique<FakeOpticalDrives>())
{
}

FakeVolumes::FakeVolumes()
    : VolumeLayer(QFileInfo(dir->path()).canonicalFilePath(), opticalDrives.get())
{
    write(QStringLiteral("proc/self/mountinfo"), {});
    QDir(systemRoot()).mkpath(QStringLiteral("sys/block"));
    QDir(systemRoot()).mkpath(QStringLiteral("dev/disk"));
    VolumeLayer::setCurrent(this);
}

FakeVolumes::~FakeVolumes()
{
    VolumeLayer::setCurrent(nullptr);
}

QString FakeVolumes::diskPath(const QString& name) const
{
    return m_devicePaths.value(name);
}

void FakeVolumes::addLink(const QString& linkPath, const QString& target) const
{
    const QString full = systemRoot() + u'/' + linkPath;
    QDir().mkpath(QFileInfo(full).absolutePath());
    [[maybe_unused]] const int rc =
        ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(full).constData());
}

void FakeVolumes::write(const QString& path, const QByteArray& content) const
{
    const QString full = systemRoot() + u'/' + path;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

void FakeVolumes::addDisk(const QString& name, int major, int minor, Bus bus, bool removable, bool optical)
{
    QString parent;
    switch (bus) {
    case Bus::Sata:
        parent = QStringLiteral("devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/");
        break;
    case Bus::Usb:
        parent = QStringLiteral("devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/");
        break;
    case Bus::Virtual:
        parent = QStringLiteral("devices/virtual/block/");
        break;
    }
    const QString path = parent + name;
    m_devicePaths.insert(name, path);
    const QByteArray dev = QByteArray::number(major) + ':' + QByteArray::number(minor);
    write(QStringLiteral("sys/") + path + QStringLiteral("/dev"), dev + '\n');
    write(QStringLiteral("sys/") + path + QStringLiteral("/removable"), removable ? "1\n" : "0\n");
    if (optical)
        write(QStringLiteral("sys/") + path + QStringLiteral("/device/type"), "5\n");
    addLink(QStringLiteral("sys/block/") + name, QStringLiteral("../") + path);
    addLink(QStringLiteral("sys/class/block/") + name, QStringLiteral("../../") + path);
    addLink(QStringLiteral("sys/dev/block/") + QString::fromLatin1(dev), QStringLiteral("../../") + path);
}

void FakeVolumes::addPartition(const QString& disk, const QString& name, int major, int minor)
{
    const QString path = diskPath(disk) + u'/' + name;
    m_devicePaths.insert(name, path);
    const QByteArray dev = QByteArray::number(major) + ':' + QByteArray::number(minor);
    write(QStringLiteral("sys/") + path + QStringLiteral("/dev"), dev + '\n');
    write(QStringLiteral("sys/") + path + QStringLiteral("/partition"), "1\n");
    addLink(QStringLiteral("sys/class/block/") + name, QStringLiteral("../../") + path);
    addLink(QStringLiteral("sys/dev/block/") + QString::fromLatin1(dev), QStringLiteral("../../") + path);
}

void FakeVolumes::addMapped(const QString& name, int major, int minor, const QStringList& slaves)
{
    addDisk(name, major, minor, Bus::Virtual);
    for (const QString& slave : slaves)
        addLink(QStringLiteral("sys/") + diskPath(name) + QStringLiteral("/slaves/") + slave,
                QStringLiteral("../../../../") + diskPath(slave));
}

void FakeVolumes::addUuid(const QString& device, const QString& uuid)
{
    addLink(QStringLiteral("dev/disk/by-uuid/") + uuid, QStringLiteral("../../") + device);
}

void FakeVolumes::addLabel(const QString& device, const QString& escapedLabel)
{
    addLink(QStringLiteral("dev/disk/by-label/") + escapedLabel, QStringLiteral("../../") + device);
}

void FakeVolumes::addUdevType(const QString& dev, const QString& fsType)
{
    write(QStringLiteral("run/udev/data/b") + dev,
          "S:disk/by-id/fake\nE:ID_FS_USAGE=filesystem\nE:ID_FS_TYPE=" + fsType.toUtf8() + '\n');
}

namespace {

// The kernel writes blanks, tabs, newlines and backslashes of the table's paths in octal.
QString escaped(const QString& field)
{
    QString out;
    for (const QChar c : field) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\\')
            out += u'\\' + QString::number(c.unicode(), 8).rightJustified(3, u'0');
        else
            out += c;
    }
    return out;
}

} // namespace

void FakeVolumes::addMount(const QString& dev, const QString& fsRoot, const QString& mountPoint, const QString& fsType,
                           const QString& source, const QString& superOptions)
{
    const int id = m_nextMountId++;
    m_table += QStringLiteral("%1 1 %2 %3 %4 rw,relatime shared:%1 - %5 %6 %7\n")
                   .arg(id)
                   .arg(dev, escaped(fsRoot), escaped(mountPoint), fsType, escaped(source), superOptions)
                   .toUtf8();
    write(QStringLiteral("proc/self/mountinfo"), m_table);
}

void FakeVolumes::setSpace(const QString& mountPoint, std::optional<VolumeSpace> space)
{
    m_space.insert(mountPoint.endsWith(u'/') ? mountPoint : mountPoint + u'/', space);
}

std::optional<VolumeSpace> FakeVolumes::space(const QString& mountPoint) const
{
    return m_space.value(mountPoint, std::nullopt);
}

QString FakeVolumes::folder(const QString& relative) const
{
    const QString path = systemRoot() + u'/' + relative;
    QDir().mkpath(path);
    return path;
}
