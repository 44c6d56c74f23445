#pragma once
// The locales that the tests of dates and numbers run the program in: the C locale and three
// whose dates differ from it and from each other (the month first, the day first with a
// four-digit year, the day first with dots and a two-digit year). A test runs each in a child
// process with LC_ALL and LANG set (ChildTest); the machine must have them, which
// scripts/setup-debian.sh sees to.

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace TestLocales {

inline const char* const DateLocales[] = {"C.UTF-8", "en_US.UTF-8", "en_GB.UTF-8", "de_DE.UTF-8"};

// Whether the system has the locale; the failure names what is missing and what installs it.
::testing::AssertionResult installed(const QString& locale);

// ChildTest::run of the test in the locale (LC_ALL, LANG and LANGUAGE set to it), with more
// variables in the child's environment ("NAME=value" each). A locale the system lacks fails
// the test at once; -1 then.
int runIn(const QString& locale, const QString& testName, const QString& argument, const QStringList& environment = {},
          int timeoutMs = 120000);

// runIn of the test in each of DateLocales, the locale its argument; each run that fails
// fails the test, naming its locale.
void runInEach(const QString& testName);

// In the child: whether the program's locale is the one the child was started in (the
// language and country of LC_ALL; "C" for C.UTF-8).
::testing::AssertionResult runningIn(const QString& locale);

} // namespace TestLocales
