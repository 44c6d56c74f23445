#pragma once
// Runs one test of the running test program in a separate process: for behaviour that
// needs two instances of the program, or that ends the program. The child finds out that
// it is one through childArgument(); a test meant only for the child skips otherwise.

#include <QString>
#include <QStringList>

namespace ChildTest {

// Starts this test program with only the named test ("Suite.Name") and passes it one text
// argument. Handles this process's events while waiting, so a server here can answer the
// child. The child's exit code, or -1 when it did not end within timeoutMs (it is killed).
int run(const QString& testName, const QString& argument, int timeoutMs = 20000);
// The same with more variables in the child's environment ("NAME=value" each).
int run(const QString& testName, const QString& argument, const QStringList& environment, int timeoutMs = 20000);

// The argument given to this process by run(); empty in a normal test run.
QString childArgument();

} // namespace ChildTest
