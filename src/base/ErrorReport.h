#pragma once
// The error report file "ErrorReport.txt" in the program's documents subfolder.

#include <QString>

// Appends the current report to the named file in the program's documents subfolder (made
// when missing), with the lines that start a new file. A file held by another program is
// tried again for about a second. False when the report could not be written.
bool ErrWriteReportFile(const QString& name);

// The block of facts that follows each report in the file (ErrEnvironmentBlock in
// core/ErrorEnvironment.h), installed at start-up; without one a report ends with the report.
void ErrSetEnvironmentBlock(QString (*block)());

// The full path of the report file.
QString ErrReportFilePath();
