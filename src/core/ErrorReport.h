#pragma once
// The error report file "ErrorReport.txt" in the program's documents subfolder.

#include <QString>

// Appends the current report to the named file in the program's documents subfolder (made
// when missing), with the lines that start a new file. A file held by another program is
// tried again for about a second. False when the report could not be written.
bool ErrWriteReportFile(const QString& name);

// The full path of the report file.
QString ErrReportFilePath();
