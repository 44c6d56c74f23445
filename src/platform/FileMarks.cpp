/*
 * Makes 16-byte random marks, turns them into hexadecimal text and back, and stores, tests and
 * removes them as extended attributes of open files. The attribute functions use the caller's
 * descriptor and leave it open, while OwnFile opens a path and owns the descriptor it gets.
 * Removal on condition goes through carries, so both judge a mark alike.
 */
#include "platform/FileMarks.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace FileMarks {

Mark newMark()
{
    // fillRange fills whole words, so four 32-bit ones supply the 16 bytes.
    quint32 words[sizeof(Mark) / sizeof(quint32)];
    QRandomGenerator::system()->fillRange(words);
    Mark mark;
    std::memcpy(mark.data(), words, sizeof words);
    return mark;
}

QByteArray hexOf(const Mark& mark)
{
    return QByteArray(mark.data(), qsizetype(mark.size())).toHex();
}

std::optional<Mark> fromHex(const QByteArray& hex, HexLetters letters)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    // fromHex passes over what is no digit: the text is a mark only when the mark's own text
    // gives it back.
    const QByteArray written = letters == HexLetters::LowerOrUpper ? hex.toLower() : hex;
    // "zz" before 30 digits decodes to 15 bytes and is refused.
    if (hex.size() != qsizetype(2 * sizeof(Mark)) || bytes.size() != qsizetype(sizeof(Mark)) ||
        bytes.toHex() != written)
        return std::nullopt;
    Mark mark;
    std::memcpy(mark.data(), bytes.constData(), mark.size());
    return mark;
}

bool carries(int fd, const char* attribute, const Mark& mark)
{
    Mark found{};
    // A longer value fails with ERANGE and a shorter one gives a smaller count, so neither
    // matches.
    return ::fgetxattr(fd, attribute, found.data(), found.size()) == ssize_t(found.size()) && found == mark;
}

bool set(int fd, const char* attribute, const Mark& mark)
{
    return ::fsetxattr(fd, attribute, mark.data(), mark.size(), 0) == 0;
}

bool removeIfCarried(int fd, const char* attribute, const Mark& mark)
{
    if (!carries(fd, attribute, mark))
        return false;
    ::fremovexattr(fd, attribute);
    return true;
}

void remove(int fd, const char* attribute)
{
    ::fremovexattr(fd, attribute);
}

OwnFile::OwnFile(const QByteArray& path)
{
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_openError = errno;
        return;
    }
    // Checking the descriptor, not the path, ties the answer to the file actually opened.
    if (::fstat(fd, &m_st) != 0 || !S_ISREG(m_st.st_mode) || m_st.st_uid != ::geteuid()) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

OwnFile::~OwnFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace FileMarks
