#include "platform/FileReplace.h"

#include "base/ErrorHandling.h"
#include "platform/DbError.h"
#include "platform/FileNames.h"
#include "platform/SqliteError.h"
#include "platform/WorkFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

private:
    int m_fd;
};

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
    copyIntoPlace(in.get(), source, target, existing, placing);
}

void copyIntoPlace(int source, const QString& sourcePath, const QString& target, Existing existing,
                   const std::function<void(int)>& placing)
{
    struct stat st;
    if (::fstat(source, &st) != 0)
        SqliteError::raiseErrno(errno, Source, QStringLiteral("The file cannot be read"), sourcePath);

    // Replacing, the copy is made beside the file that takes it, also when target is a link.
    WorkFile copy(WorkFiles::Copy, existing == Existing::Replace ? linkedFile(target) : target);
    // The copy reads the whole file, wherever the descriptor was left.
    int err = ::lseek(source, 0, SEEK_SET) == 0 ? copy.copyFrom(source) : errno;
    if (err == 0 && ::fchmod(copy.descriptor(), st.st_mode & 07777) != 0)
        err = errno;
    if (err != 0)
        SqliteError::raiseErrno(err, Source, QStringLiteral("The copy cannot be written"), target);
    copy.putInPlace(existing, placing);
}

void remove(const QString& path)
{
    if (::unlink(encoded(path).constData()) != 0 && errno != ENOENT)
        SqliteError::raiseErrno(errno, Source, QStringLiteral("The file cannot be removed"), path);
}

} // namespace FileReplace
