#pragma once
// The stored form of dates and flags in a catalog. A date is the engine's date: days since
// 30 December 1899 in local time, the time of day as the fraction. A flag is -1 for True
// and 0 for False, so that sorting on a flag puts True first. Every date and flag that
// goes into a catalog or comes out of one passes here.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace Jet {

// Null for an empty text: memo fields and a node's or a disk's optional texts never store
// the empty text.
inline QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

constexpr qint64 TrueValue = -1;
constexpr qint64 FalseValue = 0;

constexpr qint64 fromBool(bool b)
{
    return b ? TrueValue : FalseValue;
}
// Any value but 0 counts as True, as the engine reads a flag.
constexpr bool toBool(qint64 v)
{
    return v != 0;
}

// The date of 30 December 1899, day 0.
inline QDate epoch()
{
    return QDate(1899, 12, 30);
}

// 1 January 100 and the day after 31 December 9999, the ends of the engine's dates. Before
// day 0 the fraction counts up from the whole day below it: 1 January 100 at noon is
// FirstDay - 0.5, so every date lies above FirstDay - 1 and below EndDay.
constexpr double FirstDay = -657434.0;
constexpr double EndDay = 2958466.0;

// The stored date of a point in time, taken in local time. Before day 0 the whole days
// count down while the fraction still counts the time of day up: -1.25 is 29 December 1899
// at 06:00.
double fromDateTime(const QDateTime& t);
double fromDate(const QDate& d);
// The local date and time of a stored date, to the millisecond.
QDateTime toDateTime(double v);
// The same as a calendar date and a time of day, without asking the time zone for the point
// in time (which a QDateTime in local time does as it is made): for reading many dates that
// are only shown or compared.
struct DateAndTime {
    QDate date;
    QTime time;
};
// A stored number that is no date the engine holds (not finite, or outside the years 100 to
// 9999) gives an invalid date and time: it is shown as no date, never as some other day.
DateAndTime toDateAndTime(double v);
bool isDate(double v);
// The number that a date field holds, for toDateAndTime and isDate: Null, and a value that is
// no number (a text or bytes that another tool wrote into the field), give NaN, which is no
// date, never day 0.
double storedDate(const QVariant& stored);

// Now and today from the program's clock (Clock::now), now to the whole second.
double now();
double today();

} // namespace Jet
