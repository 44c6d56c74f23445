#include "reports/ReportFile.h"

#include "platform/FileNames.h"
#include "platform/SqliteError.h"

#include <cerrno>
#include <unistd.h>

namespace Reports {

namespace {

constexpr qsizetype BufferSize = 1 << 18;

const WorkFileRecord ReportWorkFile(QStringLiteral("Report"));

} // namespace

// A report is an ordinary document: the permissions a new file of the user gets.
ReportFile::ReportFile(const QString& target)
    : m_file(ReportWorkFile, target, 0666)
{
    m_buffer.reserve(BufferSize);
}

void ReportFile::write(const QByteArray& bytes)
{
    m_buffer += bytes;
    if (m_buffer.size() >= BufferSize)
        flush();
}

void ReportFile::write(const QString& text)
{
    write(FileNames::shownUtf8(text));
}

void ReportFile::flush()
{
    const char* p = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        const ssize_t n = ::write(m_file.descriptor(), p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SqliteError::raiseErrno(errno, "ReportFile", QStringLiteral("The report cannot be written"),
                                    m_file.target());
        }
        p += n;
        left -= n;
    }
    m_buffer.clear();
}

void ReportFile::commit()
{
    flush();
    m_file.putInPlace(FileReplace::Existing::Replace);
}

void ReportFile::discard()
{
    m_buffer.clear();
    m_file.discard();
}

} // namespace Reports
