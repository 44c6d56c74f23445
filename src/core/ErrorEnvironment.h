#pragma once
// The facts about the installation and the machine that follow each entry of the error report
// file: the program installs them at start-up with ErrSetEnvironmentBlock (base/ErrorReport.h).

#include <QString>

// The facts about the installation and the machine that follow each report in the file:
// the program's, the catalog's and the report's folders with their free space, the sizes of
// the program and the catalog, the last CDDB query, the screen and the system; each line
// ends with CR LF, and two empty lines close the block.
QString ErrEnvironmentBlock();
