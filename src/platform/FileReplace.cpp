#include "platform/FileReplace.h"

#include "core/HuntERR31.h"
#include "platform/DbError.h"
#include "platform/FileNames.h"
#include "platform/SqliteError.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const Source = "FileReplace";

QByteArray encoded(const QString& path)
{
    return FileNames::encode(path);
}

// Syncs the folder of path, so that a name given there survives a crash. A file system that
// cannot sync a folder loses nothing it had not promised: the result is not checked.
void syncFolderOf(const QString& path)
{
    const int fd = ::open(encoded(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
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

} // namespace

namespace FileReplace {

bool exists(const QString& path)
{
    return FileNames::exists(path);
}

void moveIntoPlace(const QString& from, const QString& target, Existing existing)
{
    const QByteArray source = encoded(from);
    const QByteArray dest = encoded(target);
    int err = 0;
    if (existing == Existing::Replace) {
        if (::rename(source.constData(), dest.constData()) != 0)
            err = errno;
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
    syncFolderOf(target);
}

void copyReplacing(const QString& source, const QString& target)
{
    Descriptor in(::open(encoded(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        SqliteError::raiseErrno(errno, Source, QStringLiteral("The file cannot be read"), source);
    struct stat st;
    if (::fstat(in.get(), &st) != 0)
        SqliteError::raiseErrno(errno, Source, QStringLiteral("The file cannot be read"), source);

    const QFileInfo place(target);
    QByteArray work = encoded(place.absolutePath() + QStringLiteral("/.") + place.fileName()) + ".XXXXXX";
    Descriptor out(::mkostemp(work.data(), O_CLOEXEC));
    if (out.get() < 0)
        SqliteError::raiseErrno(errno, Source, QStringLiteral("The copy cannot be made"), target);
    const QString workPath = FileNames::decode(work);
    int err = copyContent(in.get(), out.get());
    if (err == 0 && ::fchmod(out.get(), st.st_mode & 07777) != 0)
        err = errno;
    if (err == 0 && ::fsync(out.get()) != 0)
        err = errno;
    const int closed = out.close();
    if (err == 0)
        err = closed;
    if (err != 0) {
        ::unlink(work.constData());
        SqliteError::raiseErrno(err, Source, QStringLiteral("The copy cannot be written"), target);
    }
    try {
        moveIntoPlace(workPath, target, Existing::Replace);
    } catch (...) {
        ::unlink(work.constData());
        throw;
    }
}

void remove(const QString& path)
{
    if (::unlink(encoded(path).constData()) != 0 && errno != ENOENT)
        SqliteError::raiseErrno(errno, Source, QStringLiteral("The file cannot be removed"), path);
}

} // namespace FileReplace
