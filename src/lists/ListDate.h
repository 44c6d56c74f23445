#pragma once
// A date of a list row: the local date and time of day as the catalog stores them. Rows keep
// dates in this form, since a QDateTime in local time asks the time zone for its point in
// time as it is made, which costs more than reading the whole row, and fails for a time that
// does not exist in the viewer's time zone (a catalog made in another zone may hold a time in
// the hour that the change to summer time skips here). A cell shows the calendar fields.

#include "core/Common.h"
#include "platform/JetValues.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace Lists {

struct ListDate {
    QDate date;
    QTime time;

    ListDate() = default;
    ListDate(const QDateTime& t)
        : date(t.date())
        , time(t.time())
    {
    }
    // A stored (Jet) date.
    static ListDate fromStored(double v)
    {
        const Jet::DateAndTime t = Jet::toDateAndTime(v);
        ListDate d;
        d.date = t.date;
        d.time = t.time;
        return d;
    }

    bool isValid() const { return date.isValid(); }
    // The list text of the date (Common::TimeCorrectView); empty for no date.
    QString text(const QLocale& locale) const
    {
        return isValid() ? Common::TimeCorrectView(date, time, locale) : QString();
    }
    // The point in time, for the value behind a cell: invalid for a time the viewer's time
    // zone skips.
    QDateTime toDateTime() const { return isValid() ? QDateTime(date, time) : QDateTime(); }
};

} // namespace Lists
