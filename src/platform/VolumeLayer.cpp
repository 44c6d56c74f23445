#include "platform/VolumeLayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <sys/statvfs.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QSet<QString> words(QLatin1StringView list)
{
    QSet<QString> set;
    for (const QLatin1StringView w : QLatin1StringView(list).tokenize(u' ', Qt::SkipEmptyParts))
        set.insert(w.toString());
    return set;
}

// Kernel and helper file systems: never a place where the user keeps files.
const QSet<QString>& pseudoTypes()
{
    static const QSet<QString> types =
        words("proc sysfs cgroup cgroup2 devtmpfs devpts overlay squashfs autofs mqueue debugfs tracefs securityfs "
              "pstore bpf configfs fusectl hugetlbfs binfmt_misc efivarfs nsfs rpc_pipefs selinuxfs rootfs aufs nfsd "
              "fuse.portal fuse.lxcfs fuse.snapfuse fuse.gvfsd-fuse"_L1);
    return types;
}

const QSet<QString>& networkTypes()
{
    static const QSet<QString> types =
        words("nfs nfs4 cifs smb3 smbfs ncpfs 9p afs ceph coda davfs glusterfs fuse.sshfs fuse.rclone fuse.s3fs "
              "fuse.curlftpfs fuse.glusterfs fuse.cephfs"_L1);
    return types;
}

bool isRamType(const QString& type)
{
    return type == u"tmpfs" || type == u"ramfs";
}

// File systems that carry user data without a block device of their own.
bool isBlocklessDiskType(const QString& type)
{
    return type == u"zfs";
}

// File systems whose serial number is 32 bits, shown as "XXXX-XXXX" (NTFS keeps 64; its low
// half is the number shown).
bool hasShortSerial(const QString& type)
{
    static const QSet<QString> types = words("vfat msdos fat exfat ntfs ntfs3"_L1);
    return types.contains(type);
}

// RAM file systems below these folders are the system's own working space.
bool isSystemLocation(const QString& mountPoint)
{
    static const QString prefixes[] = {QStringLiteral("/dev"), QStringLiteral("/proc"),    QStringLiteral("/sys"),
                                       QStringLiteral("/run"), QStringLiteral("/var/run"), QStringLiteral("/var/lock")};
    for (const QString& p : prefixes) {
        if (mountPoint == p || mountPoint.startsWith(p + u'/'))
            return true;
    }
    return false;
}

QString closed(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString readLine(const QString& path)
{
    return QString::fromUtf8(readFile(path)).trimmed();
}

struct MountEntry {
    int major = 0;
    int minor = 0;
    QString fsRoot;
    QString mountPoint;
    QString fsType;
    QString source;
    QString superOptions;
};

// The mount table escapes blanks, tabs, newlines and backslashes as "\ooo" (octal).
QString mountField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int c = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3 && c < 256) {
                out += char(c);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QFile::decodeName(out);
}

QList<MountEntry> parseMountTable(const QByteArray& text)
{
    QList<MountEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // id parent major:minor root mount-point options [optional fields...] - type source super-options
        const qsizetype dash = f.indexOf(QByteArray("-"), 6);
        if (f.size() < 7 || dash < 0 || dash + 2 >= f.size())
            continue;
        MountEntry m;
        const QList<QByteArray> dev = f[2].split(':');
        if (dev.size() != 2)
            continue;
        m.major = dev[0].toInt();
        m.minor = dev[1].toInt();
        m.fsRoot = mountField(f[3]);
        m.mountPoint = mountField(f[4]);
        m.fsType = mountField(f[dash + 1]);
        m.source = mountField(f[dash + 2]);
        if (dash + 3 < f.size())
            m.superOptions = mountField(f[dash + 3]);
        if (!m.mountPoint.startsWith(u'/'))
            continue;
        entries << m;
    }
    return entries;
}

// The subvolume a btrfs mount shows: its root in the mount table is that subvolume, not a
// folder bound elsewhere.
QString subvolume(const QString& superOptions)
{
    for (const QString& o : superOptions.split(u',')) {
        if (o.startsWith(u"subvol="))
            return o.mid(7);
    }
    return {};
}

// udev writes unsafe characters of a label as "\xHH".
QString decodeUdevName(const QString& name)
{
    const QByteArray raw = QFile::encodeName(name);
    QByteArray out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 3 < raw.size() && raw[i + 1] == 'x') {
            bool ok = false;
            const int c = raw.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out += char(c);
                i += 3;
                continue;
            }
        }
        out += raw[i];
    }
    return QString::fromUtf8(out);
}

// Kernel device name -> link name of one /dev/disk/by-* folder.
QHash<QString, QString> linksByDevice(const QString& folder, bool decode)
{
    QHash<QString, QString> map;
    const QDir dir(folder);
    const QFileInfoList links = dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links) {
        if (!link.isSymLink())
            continue;
        const QString device = QFileInfo(link.symLinkTarget()).fileName();
        if (!device.isEmpty() && !map.contains(device))
            map.insert(device, decode ? decodeUdevName(link.fileName()) : link.fileName());
    }
    return map;
}

QString serialFromUuid(const QString& uuid, const QString& fsType)
{
    if (uuid.isEmpty() || !hasShortSerial(fsType))
        return uuid;
    QString hex = uuid;
    hex.remove(u'-');
    bool ok = false;
    const quint64 value = hex.toULongLong(&ok, 16);
    if (!ok || hex.size() > 16)
        return uuid;
    return VolumeLayer::serialText(quint32(value & 0xFFFFFFFFu));
}

VolumeLayer*& installed()
{
    static VolumeLayer* layer = nullptr;
    return layer;
}

// What sysfs says about the block device behind a mount.
class BlockDevices {
public:
    explicit BlockDevices(QString root)
        : m_root(std::move(root))
    {
    }

    struct Device {
        QString name;     // kernel name of the device: "sdb1", "dm-0"
        QString dev;      // "major:minor" of the device itself
        QString diskName; // the whole disk: "sdb"
        DriveKind kind = DriveKind::Unknown;
    };

    // By kernel name ("sdb1"); nothing when sysfs does not know it.
    std::optional<Device> byName(const QString& name) const
    {
        if (name.isEmpty())
            return std::nullopt;
        QString dir = QFileInfo(sys(QStringLiteral("/sys/class/block/") + name)).canonicalFilePath();
        if (dir.isEmpty())
            dir = QFileInfo(sys(QStringLiteral("/sys/block/") + name)).canonicalFilePath();
        return fromDir(dir);
    }

    std::optional<Device> byNumber(int major, int minor) const
    {
        const QString link = sys(QStringLiteral("/sys/dev/block/%1:%2").arg(major).arg(minor));
        return fromDir(QFileInfo(link).canonicalFilePath());
    }

    // The device node behind a mount's source ("/dev/mapper/x" is a link to "../dm-0").
    std::optional<Device> bySource(const QString& source) const
    {
        if (!source.startsWith(QStringLiteral("/dev/")))
            return std::nullopt;
        const QFileInfo node(sys(source));
        const QString name = node.isSymLink() ? QFileInfo(node.symLinkTarget()).fileName() : node.fileName();
        return byName(name);
    }

    // The whole disks sysfs lists, by name.
    QStringList disks() const
    {
        return QDir(sys(QStringLiteral("/sys/block")))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QString sys(const QString& path) const { return m_root + path; }

private:
    std::optional<Device> fromDir(const QString& dir) const
    {
        if (dir.isEmpty() || !QFileInfo(dir).isDir())
            return std::nullopt;
        Device d;
        d.name = QFileInfo(dir).fileName();
        d.dev = readLine(dir + QStringLiteral("/dev"));
        const QString diskDir =
            QFileInfo::exists(dir + QStringLiteral("/partition")) ? QFileInfo(dir).absolutePath() : dir;
        d.diskName = QFileInfo(diskDir).fileName();
        d.kind = diskKind(d.diskName, diskDir, 0);
        return d;
    }

    DriveKind diskKind(const QString& name, const QString& dir, int depth) const
    {
        if (name.startsWith(u"sr") || readLine(dir + QStringLiteral("/device/type")) == u"5")
            return DriveKind::CdRom;
        if (name.startsWith(u"fd"))
            return DriveKind::Floppy;
        if (name.startsWith(u"ram") || name.startsWith(u"zram"))
            return DriveKind::RamDisk;
        if ((name.startsWith(u"dm-") || name.startsWith(u"md")) && depth < 4) {
            // A mapped or RAID device is of the kind of what it is built on.
            const QStringList slaves =
                QDir(dir + QStringLiteral("/slaves")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& slave : slaves) {
                QString slaveDir = QFileInfo(sys(QStringLiteral("/sys/class/block/") + slave)).canonicalFilePath();
                if (slaveDir.isEmpty())
                    continue;
                if (QFileInfo::exists(slaveDir + QStringLiteral("/partition")))
                    slaveDir = QFileInfo(slaveDir).absolutePath();
                const DriveKind k = diskKind(QFileInfo(slaveDir).fileName(), slaveDir, depth + 1);
                if (k != DriveKind::Fixed && k != DriveKind::Unknown)
                    return k;
            }
            return DriveKind::Fixed;
        }
        if (readLine(dir + QStringLiteral("/removable")) == u"1" || name.startsWith(u"mmcblk") ||
            dir.contains(QStringLiteral("/usb")))
            return DriveKind::Removable;
        return DriveKind::Fixed;
    }

    QString m_root;
};

} // namespace

VolumeLayer::VolumeLayer(QString systemRoot, OpticalDrives* optical)
    : m_root(std::move(systemRoot))
    , m_optical(optical ? optical : &OpticalDrives::system())
{
    while (m_root.endsWith(u'/'))
        m_root.chop(1);
}

VolumeLayer::~VolumeLayer()
{
    if (installed() == this)
        installed() = nullptr;
}

QString VolumeLayer::sysPath(const QString& path) const
{
    return m_root + path;
}

QList<Volume> VolumeLayer::volumes(Detail detail) const
{
    return mounts(detail, false);
}

QList<Volume> VolumeLayer::mounts(Detail detail, bool systemAreas) const
{
    const BlockDevices blocks(m_root);
    const QList<MountEntry> table = parseMountTable(readFile(sysPath(QStringLiteral("/proc/self/mountinfo"))));
    const QHash<QString, QString> uuids = linksByDevice(sysPath(QStringLiteral("/dev/disk/by-uuid")), false);
    const QHash<QString, QString> labels = linksByDevice(sysPath(QStringLiteral("/dev/disk/by-label")), true);

    QList<Volume> list;
    QSet<QString> seen;           // major:minor and root in the file system of every mount taken
    QSet<QString> opticalMounted; // device names of optical drives with a mounted disc
    for (const MountEntry& m : table) {
        if (pseudoTypes().contains(m.fsType))
            continue;
        const bool network = networkTypes().contains(m.fsType);
        // A folder bound elsewhere shows its folder as the root: a view of a volume already
        // listed (or of one outside this system's view), not a volume of its own.
        if (!network && m.fsRoot != u"/" && m.fsRoot != subvolume(m.superOptions))
            continue;
        const QString key = QStringLiteral("%1:%2 ").arg(m.major).arg(m.minor) + m.fsRoot;
        if (seen.contains(key))
            continue;

        Volume v;
        v.root = closed(m.mountPoint);
        v.device = m.source;
        v.fsType = m.fsType;
        v.mounted = true;

        std::optional<BlockDevices::Device> block = blocks.bySource(m.source);
        if (!block && m.major != 0)
            block = blocks.byNumber(m.major, m.minor);
        if (network) {
            v.kind = DriveKind::Remote;
        } else if (isRamType(m.fsType)) {
            if (!systemAreas && isSystemLocation(m.mountPoint))
                continue;
            v.kind = DriveKind::RamDisk;
        } else if (block) {
            v.kind = block->kind;
        } else if (isBlocklessDiskType(m.fsType)) {
            v.kind = DriveKind::Fixed;
        } else if (m.source.startsWith(QStringLiteral("/dev/"))) {
            v.kind = DriveKind::Unknown; // a device that sysfs does not show
        } else {
            continue; // neither a device, a network share nor a RAM disk
        }

        if (block) {
            if (v.fsType == u"fuseblk") {
                // A file system in user space over a device: udev knows what it really is.
                const QByteArray udev = readFile(sysPath(QStringLiteral("/run/udev/data/b") + block->dev));
                for (const QByteArray& line : udev.split('\n')) {
                    if (line.startsWith("E:ID_FS_TYPE=") && line.size() > 13)
                        v.fsType = QString::fromUtf8(line.mid(13));
                }
            }
            v.label = labels.value(block->name);
            v.serial = serialFromUuid(uuids.value(block->name), v.fsType);
            if (block->kind == DriveKind::CdRom)
                opticalMounted.insert(block->diskName);
        }

        seen.insert(key);
        // The later of two mounts on one folder hides the earlier.
        const auto same = std::find_if(list.begin(), list.end(), [&](const Volume& o) { return o.root == v.root; });
        if (same != list.end())
            *same = v;
        else
            list << v;
    }

    for (const QString& disk : blocks.disks()) {
        const std::optional<BlockDevices::Device> d = blocks.byName(disk);
        if (!d || d->kind != DriveKind::CdRom || opticalMounted.contains(d->diskName))
            continue;
        Volume v;
        v.device = QStringLiteral("/dev/") + d->diskName;
        v.root = closed(v.device);
        v.kind = DriveKind::CdRom;
        list << v;
    }

    if (detail == Detail::Full) {
        for (Volume& v : list)
            addDetails(v);
    }
    return list;
}

QStringList VolumeLayer::opticalDevices() const
{
    const BlockDevices blocks(m_root);
    QStringList devices;
    for (const QString& disk : blocks.disks()) {
        const std::optional<BlockDevices::Device> d = blocks.byName(disk);
        if (d && d->kind == DriveKind::CdRom)
            devices << QStringLiteral("/dev/") + d->diskName;
    }
    return devices;
}

void VolumeLayer::addDetails(Volume& v) const
{
    if (v.mounted) {
        const std::optional<VolumeSpace> s = space(v.root);
        v.ready = s.has_value();
        v.capacity = s ? s->total : 0;
        v.freeSpace = s ? s->free : 0;
        return;
    }
    // An optical drive without a mounted disc: only an audio CD can be read as it stands.
    const OpticalDrives::Medium medium = m_optical->medium(v.device);
    if (medium == OpticalDrives::Medium::Audio || medium == OpticalDrives::Medium::Mixed) {
        v.ready = true;
        v.label = QStringLiteral("Audio CD");
        v.fsType = QStringLiteral("CDDA");
    }
}

std::optional<Volume> VolumeLayer::volume(const QString& root) const
{
    const QString wanted = closed(root);
    for (Volume& v : volumes(Detail::Identity)) {
        if (v.root == wanted) {
            addDetails(v);
            return v;
        }
    }
    return std::nullopt;
}

QString VolumeLayer::resolved(const QString& path)
{
    if (!path.startsWith(u'/'))
        return {};
    QString p = QDir::cleanPath(path);
    const QString canonical = QFileInfo(p).canonicalFilePath();
    if (!canonical.isEmpty())
        p = canonical;
    return closed(p);
}

QString VolumeLayer::volumeRootOf(const QString& path) const
{
    const QString p = resolved(path);
    if (p.isEmpty())
        return {};
    QString best;
    for (const Volume& v : volumes(Detail::Identity)) {
        if (p.startsWith(v.root) && v.root.size() > best.size())
            best = v.root;
    }
    return best;
}

std::optional<Volume> VolumeLayer::volumeHolding(const QString& path) const
{
    const QString p = resolved(path);
    if (p.isEmpty())
        return std::nullopt;
    std::optional<Volume> best;
    for (const Volume& v : mounts(Detail::Identity, true)) {
        if (p.startsWith(v.root) && (!best || v.root.size() > best->root.size()))
            best = v;
    }
    if (best)
        addDetails(*best);
    return best;
}

bool VolumeLayer::isVolumeRoot(const QString& path) const
{
    const QString p = resolved(path);
    if (p.isEmpty())
        return false;
    const QString root = volumeRootOf(p);
    return !root.isEmpty() && root == p;
}

std::optional<VolumeSpace> VolumeLayer::space(const QString& mountPoint) const
{
    struct statvfs s { };
    if (::statvfs(QFile::encodeName(mountPoint).constData(), &s) != 0)
        return std::nullopt;
    const double unit = double(s.f_frsize ? s.f_frsize : s.f_bsize);
    return VolumeSpace{double(s.f_blocks) * unit, double(s.f_bavail) * unit};
}

QString VolumeLayer::serialText(quint32 serial)
{
    const QString hex = QString::number(serial, 16).toUpper().rightJustified(8, u'0');
    return hex.left(4) + u'-' + hex.right(4);
}

VolumeLayer& VolumeLayer::current()
{
    if (installed())
        return *installed();
    static VolumeLayer machine;
    return machine;
}

void VolumeLayer::setCurrent(VolumeLayer* layer)
{
    installed() = layer;
}
