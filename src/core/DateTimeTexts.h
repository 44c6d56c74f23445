#pragma once
// Date and time texts in the user's locale (QLocale::system() unless a locale is given).

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace DateTimeTexts {

// The time of pTime without seconds, as in "3:45 PM" or "15:45".
QString FormatTime(const QDateTime& pTime, const QLocale& locale = QLocale::system());
// The date of pDate in the long date format, as in "Monday, June 15, 2009".
QString FormatDate(const QDateTime& pDate, const QLocale& locale = QLocale::system());
// The same for a date and a time of day as a catalog stores them. A stored local time need not
// exist where it is viewed (the hour that a change to summer time skips), so stored dates are
// shown from their calendar fields, never through a point in time.
QString FormatTime(const QTime& pTime, const QLocale& locale = QLocale::system());
QString FormatDate(const QDate& pDate, const QLocale& locale = QLocale::system());

// The locale's short date format with a four-digit year ("M/d/yyyy", "dd.MM.yyyy"): a date
// written in a list must read back as the same date, which a two-digit year cannot promise.
QString shortDateFormat(const QLocale& locale = QLocale::system());
// A date as the user types it into a date field that shows shortDateFormat: the day, the month
// and the year in the format's order, each as digits (the month also by its name, in full or
// abbreviated), whatever separates them. A year of two digits is the one within the eighty
// years before this year and the nineteen after it (in 2026, 75 is 1975 and 24 is 2024), as
// the desktop reads such a year; a year of one or three digits is not read. Nothing for a
// text that holds no such date: a day that the month does not have, a part missing or too
// many, a word that names no month.
std::optional<QDate> readShortDate(const QString& text, const QLocale& locale = QLocale::system());
// The parts of a typed date as readShortDate takes them: its runs of digits and of letters,
// but the words of the format's own literal text (the "г" of "d.MM.yyyy 'г'."), in the order
// of the text, each with its place.
struct DatePart {
    qsizetype start = 0;
    qsizetype length = 0;
    bool digits = false;
};
QList<DatePart> dateParts(const QString& text, const QLocale& locale = QLocale::system());
// The order of the day ('d'), the month ('M') and the year ('y') in shortDateFormat, as in
// "dMy" or "Mdy".
QString datePartOrder(const QLocale& locale = QLocale::system());
// The month that a name names in the locale, in full or abbreviated, in any case; 0 for none.
int monthOfName(const QString& name, const QLocale& locale = QLocale::system());
// The locale's short time format (hours and minutes).
QString shortTimeFormat(const QLocale& locale = QLocale::system());
// The locale's long time format without its time zone: a catalog holds the wall-clock time of
// the machine that scanned, which was never a time of any zone this machine could name.
QString longTimeFormat(const QLocale& locale = QLocale::system());

} // namespace DateTimeTexts
