/*
 * Starts the assembled program inside a child process, with the clock fixed and the catalog
 * prepared before the start.
 */
#include "support/windows/ProgramInLocale.h"

#include "base/Clock.h"
#include "support/ChildTest.h"
#include "support/TestLocales.h"

const QDateTime ProgramInLocale::Today(QDate(2026, 12, 24), QTime(12, 0));

void ProgramInLocale::SetUp()
{
    if (ChildTest::childArgument().isEmpty())
        GTEST_SKIP() << "runs as a child of its test in each locale";
    locale = ChildTest::childArgument();
    ASSERT_TRUE(TestLocales::runningIn(locale));
    Clock::setFixed(Today);
    program = std::make_unique<AssembledProgram>();
    prepareCatalog();
    w = program->startShown();
    ASSERT_NE(w, nullptr);
}

void ProgramInLocale::TearDown()
{
    // Runs after a skipped SetUp too; program is then still null and the reset does nothing.
    program.reset();
    Clock::setFixed(QDateTime());
}
