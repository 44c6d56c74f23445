#pragma once
// A date of a list row: the local date and time of day as the catalog stores them. Rows keep
// dates in this form, since a QDateTime in local time asks the time zone for its point in
// time as it is made, which costs more than reading the whole row; a date becomes a
// QDateTime only when a cell shows it.

#include "platform/JetValues.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace mLV {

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
    QDateTime toDateTime() const { return isValid() ? QDateTime(date, time) : QDateTime(); }
};

} // namespace mLV
