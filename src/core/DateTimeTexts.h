#pragma once
// Date and time texts in the user's locale (QLocale::system() unless a locale is given).

#include <QDateTime>
#include <QLocale>
#include <QString>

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
// The locale's short time format (hours and minutes).
QString shortTimeFormat(const QLocale& locale = QLocale::system());
// The locale's long time format without its time zone: a catalog holds the wall-clock time of
// the machine that scanned, which was never a time of any zone this machine could name.
QString longTimeFormat(const QLocale& locale = QLocale::system());

} // namespace DateTimeTexts
