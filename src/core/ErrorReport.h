#pragma once
// The error report file "ErrorReport.txt" in the program's documents subfolder.

#include <QString>

// Appends the current report to the named file in the program's documents subfolder (made
// when missing), with the lines that start a new file. A file held by another program is
// tried again for about a second. False when the report could not be written.
bool ErrWriteReportFile(const QString& name);

// The facts about the installation and the machine that follow each report in the file:
// the program's, the catalog's and the report's folders with their free space, the sizes of
// the program and the catalog, the last CDDB query, the screen and the system; each line
// ends with CR LF, and two empty lines close the block.
QString ErrEnvironmentBlock();

// The full path of the report file.
QString ErrReportFilePath();
