#include "platform/FileReplace.h"

#include "base/ErrorHandling.h"
#include "platform/DbError.h"
#include "platform/FileNames.h"
#include "platform/SqliteError.h"
#include "platform/WorkFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const Source = "FileReplace";

QByteArray encoded(const QString& path)
{
    return FileNames::encode(path);
}

// Closes a descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now; the errno of a failed close (a write the file system could not keep), 0 on
    // success.
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// Copies everything from in to out; the errno of a failure, 0 on success. The kernel copies
// where the file system allows it; otherwise the bytes pass through a buffer.
int copyContent(int in, int out)
{
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n == 0)
            return 0;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return errno;
        break;
    }
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += w;
        }
    }
}

// The path of the file that path names: a symbolic link, also a chain of them, is followed to
// the path it points to (which need not exist yet). A path that is no link is its own answer.
QByteArray linkedPath(QByteArray path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        QByteArray link(st.st_size > 0 ? qsizetype(st.st_size) + 1 : 4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(path.constData(), link.data(), size_t(link.size()));
        if (n < 0 || n >= link.size())
            return path;
        link.truncate(n);
        if (!link.startsWith('/')) {
            const qsizetype slash = path.lastIndexOf('/');
            if (slash >= 0)
                link.prepend(path.left(slash + 1));
        }
        path = link;
    }
    SqliteError::raiseErrno(ELOOP, Source, QStringLiteral("The file cannot be put in place"), FileNames::decode(path));
}

} // namespace

namespace FileReplace {

void syncFolderOf(const QString& path)
{
    const int fd = ::open(encoded(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool exists(const QString& path)
{
    return FileNames::exists(path);
}

QString linkedFile(const QString& path)
{
    return FileNames::decode(linkedPath(encoded(path)));
}

void moveIntoPlace(const QString& from, const QString& target, Existing existing)
{
    const QByteArray source = encoded(from);
    QByteArray dest = encoded(target);
    int err = 0;
    if (existing == Existing::Replace) {
        // Through a symbolic link the new file takes the place of the file the link names,
        // and the link stays.
        dest = linkedPath(dest);
        if (::rename(source.constData(), dest.constData()) != 0) {
            err = errno;
            if (err == EXDEV) {
                // That file lies on another file system: a synced copy beside it takes its place.
                copyIntoPlace(from, FileNames::decode(dest), Existing::Replace);
                ::unlink(source.constData());
                syncFolderOf(from);
                return;
            }
        }
    } else if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, dest.constData(), RENAME_NOREPLACE) != 0) {
        err = errno;
        // File systems that cannot refuse to replace (some network and FAT drivers): make the
        // same check just before an ordinary rename.
        if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) {
            if (exists(target))
                err = EEXIST;
            else if (::rename(source.constData(), dest.constData()) == 0)
                err = 0;
            else
                err = errno;
        }
        if (err == EEXIST)
            ErrRaise(DbError::FileExists, QString::fromLatin1(Source),
                     QStringLiteral("A file appeared at the path of the new file: ") + target, err);
    }
    if (err != 0)
        SqliteError::raiseErrno(err, Source, QStringLiteral("The file cannot be put in place"), target);
    syncFolderOf(FileNames::decode(dest));
}

void copyIntoPlace(const QString& source, const QString& target, Existing existing,
                   const std::function<void(int)>& placing)
{
    Descriptor in(::open(encoded(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        SqliteError::raiseErrno(errno, Source, QStringLiteral("The file cannot be read"), source);
    struct stat st;
    if (::fstat(in.get(), &st) != 0)
        SqliteError::raiseErrno(errno, Source, QStringLiteral("The file cannot be read"), source);

    // Replacing, the copy is made beside the file that takes it, also when target is a link.
    const QFileInfo place(existing == Existing::Replace ? linkedFile(target) : target);
    QByteArray work = WorkFile::nameTemplate(place.filePath());
    Descriptor out(::mkostemp(work.data(), O_CLOEXEC));
    if (out.get() < 0)
        SqliteError::raiseErrno(errno, Source, QStringLiteral("The copy cannot be made"), target);
    // The lock tells removeLeftoverCopies that this work file is alive; it is held by a
    // descriptor of its own until the copy is in place.
    Descriptor held(::dup(out.get()));
    if (held.get() >= 0)
        ::flock(held.get(), LOCK_EX);
    const QString workPath = FileNames::decode(work);
    int err = copyContent(in.get(), out.get());
    if (err == 0 && ::fchmod(out.get(), st.st_mode & 07777) != 0)
        err = errno;
    if (err == 0 && ::fsync(out.get()) != 0)
        err = errno;
    if (err == 0 && placing) {
        try {
            placing(out.get());
        } catch (...) {
            ::unlink(work.constData());
            throw;
        }
    }
    const int closed = out.close();
    if (err == 0)
        err = closed;
    if (err != 0) {
        ::unlink(work.constData());
        SqliteError::raiseErrno(err, Source, QStringLiteral("The copy cannot be written"), target);
    }
    try {
        moveIntoPlace(workPath, place.filePath(), existing);
    } catch (...) {
        ::unlink(work.constData());
        throw;
    }
}

void removeLeftoverCopies(const QString& folder, const std::function<bool(const QString&)>& isTarget,
                          const QByteArray& expectedStart)
{
    const int dirFd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    std::vector<QByteArray> names;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (WorkFile::isWorkFileName(name) &&
            isTarget(FileNames::decode(name.mid(1, name.size() - 1 - WorkFile::SuffixLength))))
            names.push_back(name);
    }
    for (const QByteArray& name : names) {
        Descriptor fd(::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st;
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        // A copy that is running holds its work file locked.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        QByteArray start(expectedStart.size(), '\0');
        const ssize_t n = ::pread(fd.get(), start.data(), size_t(start.size()), 0);
        if (n < 0 || start.left(n) != expectedStart.left(n))
            continue;
        // The name still names the file that was looked at.
        struct stat now;
        if (::fstatat(dirFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_ino != st.st_ino ||
            now.st_dev != st.st_dev)
            continue;
        ::unlinkat(dirFd, name.constData(), 0);
    }
    ::closedir(dir);
}

void remove(const QString& path)
{
    if (::unlink(encoded(path).constData()) != 0 && errno != ENOENT)
        SqliteError::raiseErrno(errno, Source, QStringLiteral("The file cannot be removed"), path);
}

} // namespace FileReplace
