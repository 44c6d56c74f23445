#include "reports/ReportFile.h"

#include "core/ErrorHandling.h"
#include "platform/DbError.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Reports {

namespace {

constexpr qsizetype BufferSize = 1 << 18;

qint32 numberOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return DbError::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return DbError::PermissionDenied;
    default:
        return DbError::PathFileAccess;
    }
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

ReportFile::ReportFile(const QString& target)
    : m_target(target)
{
    const QFileInfo info(target);
    m_path = QFile::encodeName(QDir(info.absolutePath()).filePath(u'.' + info.fileName() + QStringLiteral(".XXXXXX")));
    m_fd = ::mkstemp(m_path.data());
    if (m_fd < 0)
        fail(errno, "create");
    // A report is an ordinary document: the permissions a new file of the user gets.
    ::fchmod(m_fd, 0666 & ~currentUmask());
    m_buffer.reserve(BufferSize);
}

ReportFile::~ReportFile()
{
    if (!m_committed)
        discard();
}

void ReportFile::fail(int error, const char* what)
{
    const qint32 number = numberOf(error);
    ErrRaise(
        number, QStringLiteral("ReportFile"),
        QStringLiteral("%1 %2: %3").arg(QLatin1String(what), m_target, QString::fromLocal8Bit(std::strerror(error))),
        error);
}

void ReportFile::write(const QByteArray& bytes)
{
    m_buffer += bytes;
    if (m_buffer.size() >= BufferSize)
        flush();
}

void ReportFile::flush()
{
    const char* p = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, "write");
        }
        p += n;
        left -= n;
    }
    m_buffer.clear();
}

void ReportFile::commit()
{
    flush();
    if (::fsync(m_fd) != 0)
        fail(errno, "sync");
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        fail(errno, "close");
    FileReplace::moveIntoPlace(QFile::decodeName(m_path), m_target, FileReplace::Existing::Replace);
    m_committed = true;
}

void ReportFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_path.isEmpty() && !m_committed)
        ::unlink(m_path.constData());
    m_buffer.clear();
}

} // namespace Reports
