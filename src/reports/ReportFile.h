#pragma once
// The file a report is written to. The report goes into a work file beside the target and
// takes the target's place only when it is complete (commit), in one step: a report that is
// cancelled or fails (a full disk, a folder that may not be written) leaves no half report,
// and a file that was at the target before stays as it was. The work file is recorded before
// it is created (WorkFile), so what a killed report leaves goes at the next report or the
// next start. Writes are buffered, so a report of millions of rows never sits in memory
// whole. Failures are raised with the numbers of DbError.h: access denied (70, 75), not
// enough space (61; its system error tells a file-size limit from a full disk).

#include "platform/WorkFile.h"

#include <QByteArray>
#include <QString>

namespace Reports {

class ReportFile {
public:
    // Creates the work file in the target's folder.
    explicit ReportFile(const QString& target);
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    void write(const QByteArray& bytes);
    // Text in UTF-8; the bytes of a name that are not text (FileNames) as the replacement
    // character, as the lists show them.
    void write(const QString& text);
    // Writes what is buffered, syncs the file and puts it in the target's place.
    void commit();
    // Removes the work file; the target is left as it was.
    void discard();

private:
    void flush();

    WorkFile m_file;
    QByteArray m_buffer;
};

} // namespace Reports
