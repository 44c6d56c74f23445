#pragma once
// Start-up of the program.

#include <QStringList>

namespace mMain {

// The catalog path given on the command line: the arguments joined by blanks with every
// double quote removed; empty when none was given.
QString commandLinePath(const QStringList& arguments);

} // namespace mMain
