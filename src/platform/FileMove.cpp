#include "platform/FileMove.h"

#include "base/ErrorHandling.h"
#include "platform/DbError.h"
#include "platform/FileReplace.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FileMove {

void moveFile(const QString& path, const QString& target, const std::function<void()>& placed,
              const std::function<void(int)>& placing, int held)
{
    ErrScope err("FileMove.moveFile(from,target)", path, target);
    // Through a symbolic link the file it names moves; the link, which would lead nowhere
    // then, goes once the file is in its new place.
    const QString from = FileReplace::linkedFile(path);
    if (from != path) {
        ERR_LINE;
        moveFile(from, target, placed, placing, held);
        ::unlink(QFile::encodeName(path).constData());
        FileReplace::syncFolderOf(path);
        return;
    }
    const QByteArray source = QFile::encodeName(from);
    const QByteArray dest = QFile::encodeName(target);
    // Runs placed while the file is at both paths; when it fails, the file leaves the target.
    const auto announce = [&] {
        if (!placed)
            return;
        try {
            placed();
        } catch (...) {
            ErrorHandling::ErrPreserve();
            ::unlink(dest.constData());
            FileReplace::syncFolderOf(target);
            throw;
        }
    };

    // Within one file system: a second name first (never over a file), then the old one goes,
    // so that the file has a name known to the caller at every moment. The old name can only
    // go from a folder that may be written.
    const bool oldNameCanGo =
        ::faccessat(AT_FDCWD, QFile::encodeName(QFileInfo(from).absolutePath()).constData(), W_OK, AT_EACCESS) == 0;
    if (oldNameCanGo && ::link(source.constData(), dest.constData()) == 0) {
        FileReplace::syncFolderOf(target);
        ERR_LINE;
        announce();
        ::unlink(source.constData());
        FileReplace::syncFolderOf(from);
        return;
    }
    const int linkError = errno;
    if (oldNameCanGo && linkError == EEXIST)
        ErrRaise(DbError::FileExists, QStringLiteral("FileMove"), QStringLiteral("A file exists at ") + target, EEXIST);
    if (linkError != EXDEV || !oldNameCanGo) {
        // A file system without second names, or a refusal: one rename, for the file layer's
        // numbers of a refusal (and the same care on file systems that cannot refuse to
        // replace).
        ERR_LINE;
        FileReplace::moveIntoPlace(from, target, FileReplace::Existing::Keep);
        announce();
        return;
    }
    // Another file system: a complete, synced copy beside the target first, put in place
    // under the target's name only when it is whole.
    ERR_LINE;
    if (held >= 0)
        FileReplace::copyIntoPlace(held, from, target, FileReplace::Existing::Keep, placing);
    else
        FileReplace::copyIntoPlace(from, target, FileReplace::Existing::Keep, placing);
    ERR_LINE;
    announce();
    ERR_LINE;
    FileReplace::remove(from);
    FileReplace::syncFolderOf(from);
}

QString identity(const struct stat& st)
{
    return QString::number(quint64(st.st_dev)) + u':' + QString::number(quint64(st.st_ino));
}

QString state(const struct stat& st)
{
    const auto moment = [](const struct timespec& t) -> QString {
        return QString::number(qint64(t.tv_sec)) + u'.' + QString::number(qint64(t.tv_nsec));
    };
    return identity(st) + u':' + QString::number(qint64(st.st_size)) + u':' + moment(st.st_mtim) + u':' +
           moment(st.st_ctim);
}

QString stateOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? state(st) : QString();
}

namespace {

// The extended attribute that holds a move's mark.
const char* const MoveMarkAttribute = "user.tarnwick.move";

// Reads up to size bytes; fewer only at the end of the file. The count, or -1 on a failure.
ssize_t readFully(int fd, char* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}

} // namespace

bool sameContent(const QString& a, const QString& b)
{
    const int fa = ::open(QFile::encodeName(a).constData(), O_RDONLY | O_CLOEXEC);
    const int fb = ::open(QFile::encodeName(b).constData(), O_RDONLY | O_CLOEXEC);
    bool same = fa >= 0 && fb >= 0;
    struct stat sa;
    struct stat sb;
    same = same && ::fstat(fa, &sa) == 0 && ::fstat(fb, &sb) == 0 && sa.st_size == sb.st_size;
    std::vector<char> ba(1 << 20);
    std::vector<char> bb(ba.size());
    while (same) {
        const ssize_t na = readFully(fa, ba.data(), ba.size());
        const ssize_t nb = readFully(fb, bb.data(), bb.size());
        same = na >= 0 && na == nb && std::memcmp(ba.data(), bb.data(), size_t(na)) == 0;
        if (na <= 0)
            break;
    }
    if (fa >= 0)
        ::close(fa);
    if (fb >= 0)
        ::close(fb);
    return same;
}

QString markText(const Mark& mark)
{
    return QString::fromLatin1(FileMarks::hexOf(mark));
}

std::optional<Mark> markOf(const QString& text)
{
    const QByteArray hex = text.toLatin1();
    if (QString::fromLatin1(hex) != text)
        return std::nullopt;
    return FileMarks::fromHex(hex, FileMarks::HexLetters::Lower);
}

bool setMark(int fd, const Mark& mark)
{
    return FileMarks::set(fd, MoveMarkAttribute, mark);
}

bool setMark(const QString& path, const Mark& mark)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool set = setMark(fd, mark);
    ::close(fd);
    return set;
}

bool carriesMark(const QString& path, const Mark& mark)
{
    const FileMarks::OwnFile file(QFile::encodeName(path));
    return file.descriptor() >= 0 && FileMarks::carries(file.descriptor(), MoveMarkAttribute, mark);
}

void removeMark(const QString& path, const Mark& mark)
{
    const FileMarks::OwnFile file(QFile::encodeName(path));
    if (file.descriptor() >= 0)
        FileMarks::removeIfCarried(file.descriptor(), MoveMarkAttribute, mark);
}

} // namespace FileMove
