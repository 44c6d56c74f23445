/*
 * Gathers the report's bytes in memory and hands them in blocks to the work file, which commit
 * puts in the target's place and discard removes.
 */
#include "reports/ReportFile.h"

#include "platform/FileNames.h"
#include "platform/SqliteError.h"

namespace Reports {

namespace {

constexpr qsizetype BufferSize = 1 << 18;

} // namespace

// A report is an ordinary document: the permissions a new file of the user gets.
ReportFile::ReportFile(const QString& target)
    : m_file(WorkFiles::Report, target, 0666)
{
    m_buffer.reserve(BufferSize);
}

void ReportFile::write(const QByteArray& bytes)
{
    m_buffer += bytes;
    // The limit is 262144 bytes, checked after appending, so a larger piece still goes out whole.
    if (m_buffer.size() >= BufferSize)
        flush();
}

void ReportFile::write(const QString& text)
{
    write(FileNames::shownUtf8(text));
}

void ReportFile::flush()
{
    if (const int err = m_file.write(m_buffer))
        SqliteError::raiseErrno(err, "ReportFile", QStringLiteral("The report cannot be written"), m_file.target());
    m_buffer.clear();
}

void ReportFile::commit()
{
    // The last bytes, fewer than a full block, are still only in the buffer.
    flush();
    m_file.putInPlace(FileReplace::Existing::Replace);
}

void ReportFile::discard()
{
    m_buffer.clear();
    m_file.discard();
}

} // namespace Reports
