#pragma once
// The four report writers: HTML of the disks with their folders and files (SaveReport), HTML
// of the disks only (SaveReportDiskOnly), CSV of the disks only (SaveReportDiskOnly2) and CSV
// of the disks with their folders and files (SaveReport2). CreateReport runs the one the
// wizard's choices ask for.
//
// A run asks for the target file, stores its path, counts the rows, then reads its queries
// once, front to back, and streams the report into a new file that takes the target's place
// only when it is complete. It shows its progress and lets events run through the host about
// a thousand times per report, and stops at the next row once ReportCancel is raised (the
// wizard's Close). A run that is cancelled or fails leaves the target as it was. The fixed
// failures (damaged catalog, access denied, disk full) get their message and the run returns;
// any other error is raised to the caller, which shows the error report.
//
// HTML writes every text from the catalog, the wizard and the clock with its characters &, <,
// > and " as references. CSV encloses every cell (and the title and the comment) in double
// quotes and doubles a double quote inside it, so no catalogued name can add a cell or a line,
// and puts an apostrophe before a catalogued text that a spreadsheet would run as a formula.
// Names whose bytes are not all text are written as the lists show them. User-interface thread.

#include "reports/ReportPlan.h"

#include <QString>
#include <QtGlobal>

namespace Reports {

// Raised by the wizard's Close; each run clears it before its rows and tests it at every row.
inline bool ReportCancel = false;

// What a run shows while it writes (the wizard's progress bar) and how it lets events run.
class ReportHost {
public:
    virtual ~ReportHost() = default;
    // The progress bar from 0 to max, at 0, shown.
    virtual void showProgress(qint64 max) = 0;
    virtual void setProgress(qint64 value) = 0;
    virtual void hideProgress() = 0;
    // Lets pending events run (the wizard stays responsive; Close can raise ReportCancel).
    virtual void processEvents() = 0;
};

enum class RunResult {
    NothingChosen, // neither disk nor entry rows have a column: the no-data message
    NoPath,        // the save dialog was cancelled
    NoData,        // the count was 0: the no-data message, no file
    Written,
    Cancelled, // ReportCancel was raised: no file, the target as it was
    Failed     // a fixed failure, its message shown: no file, the target as it was
};

RunResult SaveReport(const ReportPlan& plan, ReportHost& host);
RunResult SaveReportDiskOnly(const ReportPlan& plan, ReportHost& host);
RunResult SaveReportDiskOnly2(const ReportPlan& plan, ReportHost& host);
RunResult SaveReport2(const ReportPlan& plan, ReportHost& host);
// HTML or CSV by plan.html; with entry columns (AnyFile) the writer of disks with their files.
RunResult CreateReport(const ReportPlan& plan, ReportHost& host);

// Asks for the report file with the save dialog: Ext 1 an HTML file, 2 a CSV file. Starts in
// the folder of the last report (ReportLocation\Path holds its file), else in the program's
// documents folder, and proposes no file name. The chosen path, or the empty text when the
// dialog was cancelled.
QString GetReportPath(qint16 Ext);

// The rows between two progress points: the count divided by 1000, rounded up.
qint64 ProgressStep(qint64 count);

// The message of a fixed failure while a report is written to path; the empty text for an
// error number without one. sysError is the error's errno: EFBIG, a file larger than the
// file-size limit, is told with the limit, not as a full disk.
QString ReportErrorMessage(qint32 number, const QString& path, int sysError = 0);

} // namespace Reports
