/*
 * Walks one folder through an open descriptor and turns what the kernel tells about each entry
 * into an Entry. Both ways of opening end in fromDescriptor, which wraps the descriptor in a
 * directory stream; next then yields names, and look takes such a name back to fill an Entry. The
 * kind of attribute bytes is found once per opened path and handed down to child folders, so that
 * look knows whether to make the extra read. Failures are kept as errno values in the listing, not
 * raised.
 */
#include "platform/DirectoryListing.h"

#include <QtEndian>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr unsigned Wanted = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME;
// Not waking an automounter keeps the walk on the volume it started on.
constexpr int LookFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;

// The attribute bits of FAT and NTFS that a catalog keeps.
constexpr quint32 AttrArchive = 0x20;
constexpr quint32 AttrCompressed = 0x800;

// NTFS drivers: the kernel's two and the FUSE one (recognised by its attribute).
constexpr long NtfsClassicMagic = 0x5346544e;
constexpr long Ntfs3Magic = 0x7366746e;
const char* const NtfsAttribute = "system.ntfs_attrib_be";

// Sets every field of the entry, so one Entry can be reused for many names without keeping values
// of the last. Archive starts as false because statx does not tell it; readAttributes may set it
// afterwards.
void fill(const struct statx& s, DirectoryListing::Entry& e)
{
    using Kind = DirectoryListing::Kind;
    const mode_t mode = s.stx_mode;
    e.kind = S_ISDIR(mode) ? Kind::Folder : S_ISREG(mode) ? Kind::File : S_ISLNK(mode) ? Kind::Link : Kind::Other;
    e.size = e.kind == Kind::File ? s.stx_size : 0;
    e.write = s.stx_mtime.tv_sec;
    e.access = s.stx_atime.tv_sec;
    e.birth = (s.stx_mask & STATX_BTIME) ? s.stx_btime.tv_sec : e.write;
    e.ownerMayWrite = (mode & S_IWUSR) != 0;
    e.archive = false;
    // The mask tells which flags the file system reports at all; a flag counts only where its mask
    // bit is set too.
    e.compressed = (s.stx_attributes_mask & STATX_ATTR_COMPRESSED) && (s.stx_attributes & STATX_ATTR_COMPRESSED);
    // Major number in the high half, minor in the low: 8 and 1 give 0x800000001. fromDescriptor
    // packs m_device the same way, so the two can be compared.
    e.device = (quint64(s.stx_dev_major) << 32) | s.stx_dev_minor;
    e.mountRootKnown = (s.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0;
    e.mountRoot = e.mountRootKnown && (s.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

// Builds a path for lgetxattr, which takes no folder descriptor: descriptor 7 and name "a" give
// "/proc/self/fd/7/a". The folder is reached through its open descriptor, however long its real
// path is.
QByteArray procPath(int dirFd, const char* name)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "/proc/self/fd/%d/", dirFd);
    return QByteArray(buffer) + name;
}

} // namespace

// The source is left with a null stream and descriptor -1, so its destructor closes nothing and
// the folder has one owner.
DirectoryListing::DirectoryListing(DirectoryListing&& other) noexcept
    : m_dir(std::exchange(other.m_dir, nullptr))
    , m_fd(std::exchange(other.m_fd, -1))
    , m_error(other.m_error)
    , m_device(other.m_device)
    , m_attributes(other.m_attributes)
{
}

DirectoryListing& DirectoryListing::operator=(DirectoryListing&& other) noexcept
{
    if (this != &other) {
        close();
        m_dir = std::exchange(other.m_dir, nullptr);
        m_fd = std::exchange(other.m_fd, -1);
        m_error = other.m_error;
        m_device = other.m_device;
        m_attributes = other.m_attributes;
    }
    return *this;
}

DirectoryListing::~DirectoryListing()
{
    close();
}

void DirectoryListing::close()
{
    // Once fdopendir has succeeded the stream owns the descriptor, and closing both would close a
    // number that may already belong to another file. The resets below make a second call
    // harmless.
    if (m_dir)
        ::closedir(m_dir); // closes m_fd too
    else if (m_fd >= 0)
        ::close(m_fd);
    m_dir = nullptr;
    m_fd = -1;
}

DirectoryListing DirectoryListing::fromDescriptor(int fd, Attributes attributes)
{
    DirectoryListing l;
    // Relies on errno still being that of the failed open: attributesOf returns before any system
    // call when the descriptor is negative.
    if (fd < 0) {
        l.m_error = errno;
        return l;
    }
    struct statx s { };
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE, &s) == 0)
        l.m_device = (quint64(s.stx_dev_major) << 32) | s.stx_dev_minor;
    // Stored before fdopendir, so that close() can release the descriptor when no stream comes of
    // it. The error is saved first, as closing may change errno.
    l.m_fd = fd;
    l.m_attributes = attributes;
    l.m_dir = ::fdopendir(fd);
    if (!l.m_dir) {
        l.m_error = errno;
        l.close();
    }
    return l;
}

DirectoryListing::Attributes DirectoryListing::attributesOf(int fd)
{
    struct statfs fs { };
    if (fd < 0 || ::fstatfs(fd, &fs) != 0)
        return Attributes::None;
    switch (long(fs.f_type)) {
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
        return Attributes::Fat;
    case NtfsClassicMagic:
    case Ntfs3Magic:
        return Attributes::Ntfs;
    case FUSE_SUPER_MAGIC: {
        // A FUSE file system that answers for NTFS attributes is an NTFS volume.
        quint32 attr = 0;
        // Only the size of the answer counts here; the value itself is read per entry in
        // readAttributes.
        return ::fgetxattr(fd, NtfsAttribute, &attr, sizeof attr) == sizeof attr ? Attributes::Ntfs : Attributes::None;
    }
    default:
        return Attributes::None;
    }
}

DirectoryListing DirectoryListing::open(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fromDescriptor(fd, attributesOf(fd));
}

DirectoryListing DirectoryListing::openChild(const char* name) const
{
    if (m_fd < 0) {
        DirectoryListing l;
        l.m_error = EBADF;
        return l;
    }
    const int fd = ::openat(m_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fromDescriptor(fd, m_attributes);
}

const char* DirectoryListing::next()
{
    if (!m_dir)
        return nullptr;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart;
        // after a normal end m_error is therefore 0.
        errno = 0;
        const dirent* d = ::readdir(m_dir);
        if (!d) {
            m_error = errno;
            return nullptr;
        }
        const char* n = d->d_name;
        // Skips exactly "." and ".."; names such as ".x" or "..." pass.
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        m_lastFolder = d->d_type == DT_DIR;
        m_lastMayBeFolder = m_lastFolder || d->d_type == DT_LNK || d->d_type == DT_UNKNOWN;
        return n;
    }
}

bool DirectoryListing::leadsToFolder(const char* name) const
{
    // Unlike look, this follows a symbolic link; one whose target is gone makes the call fail and
    // gives false.
    struct stat s;
    return m_fd >= 0 && ::fstatat(m_fd, name, &s, AT_NO_AUTOMOUNT) == 0 && S_ISDIR(s.st_mode);
}

bool DirectoryListing::look(const char* name, Entry& entry)
{
    struct statx s;
    if (::statx(m_fd, name, LookFlags, Wanted, &s) != 0) {
        m_error = errno;
        return false;
    }
    fill(s, entry);
    if (m_attributes != Attributes::None && (entry.kind == Kind::File || entry.kind == Kind::Folder))
        readAttributes(m_fd, name, m_attributes, entry);
    return true;
}

bool DirectoryListing::lookAt(const QByteArray& path, Entry& entry, int* error)
{
    struct statx s;
    if (::statx(AT_FDCWD, path.constData(), AT_NO_AUTOMOUNT, Wanted, &s) != 0) {
        if (error)
            *error = errno;
        return false;
    }
    fill(s, entry);
    // Opened only to learn the file system. O_NONBLOCK keeps a named pipe without a writer from
    // blocking the call, and a file that cannot be opened still gives a valid entry, without these
    // attributes.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
        const Attributes a = attributesOf(fd);
        ::close(fd);
        if (a != Attributes::None)
            readAttributes(AT_FDCWD, path.constData(), a, entry);
    }
    return true;
}

void DirectoryListing::readAttributes(int dirFd, const char* name, Attributes attributes, Entry& entry)
{
    quint32 attr = 0;
    if (attributes == Attributes::Fat) {
        const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return;
        const bool ok = ::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attr) == 0;
        ::close(fd);
        if (!ok)
            return;
    } else {
        const QByteArray path = dirFd == AT_FDCWD ? QByteArray(name) : procPath(dirFd, name);
        quint32 big = 0;
        if (::lgetxattr(path.constData(), NtfsAttribute, &big, sizeof big) != sizeof big)
            return;
        // The attribute is stored big-endian: the bytes 00 00 08 20 become 0x820, which is both
        // archive and compressed. A compressed flag already found by statx is kept.
        attr = qFromBigEndian(big);
        entry.compressed = entry.compressed || (attr & AttrCompressed);
    }
    entry.archive = (attr & AttrArchive) != 0;
}
