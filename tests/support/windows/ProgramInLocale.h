#pragma once
// The child process of a test that runs the assembled program in each locale of TestLocales
// (TestLocales::runInEach with the name of a test of a fixture derived from this one): the
// locale the child runs in, checked as the program's, this year fixed as the one that decides
// the century of a two-digit year, and the program started and shown on its catalog. Outside
// such a child the test is skipped.

#include "support/windows/AssembledProgram.h"

#include <QDateTime>
#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <utility>

class MainWindow;

class ProgramInLocale : public ::testing::Test {
protected:
    // The day the clock stands at: 24 December 2026, noon.
    static const QDateTime Today;

    void SetUp() override;
    void TearDown() override;
    // Changes the catalog before the program starts (AssembledProgram::changeCatalog); nothing
    // by default.
    virtual void prepareCatalog() { }

    // The text of a table of locales and texts for the locale of this child; empty for none.
    template <std::size_t N> QString forThisLocale(const std::pair<const char*, const char*> (&table)[N]) const
    {
        for (const auto& [l, text] : table) {
            if (locale == QLatin1String(l))
                return QString::fromUtf8(text);
        }
        return {};
    }

    QString locale;
    std::unique_ptr<AssembledProgram> program;
    MainWindow* w = nullptr;
};
