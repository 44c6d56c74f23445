#pragma once
// The file a report is written to. The report goes into a new file beside the target and
// takes the target's place only when it is complete (commit), in one step: a report that is
// cancelled or fails (a full disk, a folder that may not be written) leaves no half report,
// and a file that was at the target before stays as it was. Writes are buffered, so a report
// of millions of rows never sits in memory whole. Failures are raised with the numbers of
// DbError.h: access denied (70), not enough space (61), any other (75).

#include <QByteArray>
#include <QString>

namespace Reports {

class ReportFile {
public:
    // Creates the new file in the target's folder.
    explicit ReportFile(const QString& target);
    // A file never committed is removed.
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    void write(const QByteArray& bytes);
    void write(const QString& text) { write(text.toUtf8()); }
    // Writes what is buffered, syncs the file and puts it in the target's place.
    void commit();
    // Removes the new file; the target is left as it was.
    void discard();

private:
    void flush();
    [[noreturn]] void fail(int error, const char* what);

    QString m_target;
    QByteArray m_path; // the new file, encoded for the file system
    int m_fd = -1;
    QByteArray m_buffer;
    bool m_committed = false;
};

} // namespace Reports
