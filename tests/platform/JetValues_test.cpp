// Dates and flags in their stored form.

#include "base/Clock.h"
#include "platform/JetValues.h"

#include <gtest/gtest.h>

TEST(JetValues, DatesCountDaysFrom30December1899WithTheTimeAsFraction)
{
    struct Case {
        QDateTime time;
        double stored;
    };
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1899, 12, 31), QTime(0, 0)), 1.0},
        {QDateTime(QDate(1900, 1, 1), QTime(18, 0)), 2.75},
        {QDateTime(QDate(2000, 1, 1), QTime(12, 0)), 36526.5},
        // Before day 0 the days count down, the time of day still up.
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {QDateTime(QDate(1899, 12, 28), QTime(0, 0)), -2.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Jet::fromDateTime(c.time), c.stored) << c.time.toString().toStdString();
        EXPECT_EQ(Jet::toDateTime(c.stored), c.time) << c.stored;
    }
    const QDateTime withMs(QDate(2023, 7, 14), QTime(23, 59, 59, 999));
    EXPECT_EQ(Jet::toDateTime(Jet::fromDateTime(withMs)), withMs);
    EXPECT_DOUBLE_EQ(Jet::fromDate(QDate(2000, 1, 1)), 36526.0);
}

TEST(JetValues, NowAndTodayComeFromTheProgramClockNowToTheSecond)
{
    Clock::setFixed(QDateTime(QDate(2024, 2, 29), QTime(6, 30, 15, 750)));
    EXPECT_EQ(Jet::toDateTime(Jet::now()), QDateTime(QDate(2024, 2, 29), QTime(6, 30, 15)));
    EXPECT_EQ(Jet::toDateTime(Jet::today()), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    Clock::setFixed({});
}

TEST(JetValues, FlagsAreMinusOneAndZero)
{
    EXPECT_EQ(Jet::fromBool(true), -1);
    EXPECT_EQ(Jet::fromBool(false), 0);
    EXPECT_TRUE(Jet::toBool(-1));
    EXPECT_TRUE(Jet::toBool(1));
    EXPECT_FALSE(Jet::toBool(0));
}
