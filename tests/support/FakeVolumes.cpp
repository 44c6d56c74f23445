#include "support/FakeVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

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
