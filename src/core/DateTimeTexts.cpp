/*
 * Derives the date and time formats of the program from the locale's own, writes dates and times
 * with them, and reads typed dates back. The widened short date format is the base of reading: the
 * field order and the literal words to skip are both taken from it, so a change there changes what
 * readShortDate accepts. Nothing is cached; each call asks the locale anew, and only two-digit
 * years also depend on the clock. Failure differs by direction: the Format functions raise
 * InvalidCall for an invalid value, while the readers report unreadable text through an empty
 * optional or 0.
 */
#include "core/DateTimeTexts.h"

#include "base/Clock.h"
#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"

namespace {

// The format with every two-letter year field ("yy") widened to four letters; quoted
// literal text is left alone.
QString withFourDigitYear(const QString& format)
{
    QString out;
    out.reserve(format.size() + 2);
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            // A doubled quote flips the flag twice and so leaves the state as it was.
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        if (quoted || c != u'y') {
            out += c;
            ++i;
            continue;
        }
        // The run is measured whole before it is judged, so "yyyy" is not taken for two "yy" and
        // widened to eight letters.
        qsizetype run = 0;
        while (i + run < format.size() && format[i + run] == u'y')
            ++run;
        out += run == 2 ? QStringLiteral("yyyy") : QString(run, u'y');
        i += run;
    }
    return out;
}

// The format without the fields whose letter is one of letters, each with the separator that
// comes before it: without "sz", "HH:mm:ss" gives "HH:mm" and "h.mm.ss AP" gives "h.mm AP".
// Quoted literal text is left alone.
QString withoutFields(const QString& format, QStringView letters)
{
    // A field is a run of one repeated letter; quoted text and runs of separators are the other
    // pieces. "HH:mm:ss" becomes "HH", ":", "mm", ":", "ss".
    struct Piece {
        QString text;
        bool field;
    };
    QList<Piece> pieces;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype end = i + 1;
        if (c == u'\'') {
            while (end < format.size() && format[end] != u'\'')
                ++end;
            // Takes in the closing quote; the bound matters when the quote is never closed and end
            // already stands at the end of the format.
            end = qMin(end + 1, format.size());
            pieces.push_back({format.mid(i, end - i), false});
        } else if (c.isLetter()) {
            while (end < format.size() && format[end] == c)
                ++end;
            pieces.push_back({format.mid(i, end - i), true});
        } else {
            while (end < format.size() && format[end] != u'\'' && !format[end].isLetter())
                ++end;
            pieces.push_back({format.mid(i, end - i), false});
        }
        i = end;
    }
    // Only the upper bound is checked here, so a caller that looks back must make sure that i is
    // above 0. The first letter decides, so "t" also drops "tttt"; case counts.
    const auto dropped = [&](qsizetype i) {
        return i < pieces.size() && pieces[i].field && letters.contains(pieces[i].text.front());
    };
    QString out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool separator = !pieces[i].field && !pieces[i].text.startsWith(u'\'');
        // The separators around a dropped field go with it: " (t)" leaves nothing behind.
        const bool closesDropped = separator && i > 0 && dropped(i - 1) && i + 1 == pieces.size();
        if (dropped(i) || (separator && dropped(i + 1)) || closesDropped)
            continue;
        out += pieces[i].text;
    }
    // A dropped field at the very start leaves its following blank behind, as in "t HH:mm";
    // trimming removes it.
    return out.trimmed();
}

// The order of the day ('d'), month ('M') and year ('y') in a date format, as in "dMy";
// quoted literal text is left out.
QString fieldOrder(const QString& format)
{
    QString order;
    bool quoted = false;
    for (const QChar c : format) {
        // Each letter is taken at its first appearance only, so "dd.MM.yyyy" gives three letters,
        // not eight.
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'd' || c == u'M' || c == u'y') && !order.contains(c))
            order += c;
    }
    return order;
}

// The words of the format's literal text, as in the "г" of "d.MM.yyyy 'г'.".
QStringList literalWords(const QString& format)
{
    QStringList words;
    bool quoted = false;
    QString word;
    for (const QChar c : format) {
        if (quoted && c.isLetter()) {
            word += c;
            continue;
        }
        if (!word.isEmpty())
            words << word;
        word.clear();
        if (c == u'\'')
            quoted = !quoted;
    }
    // Reached with a word only when the format ends inside an unclosed quote.
    if (!word.isEmpty())
        words << word;
    return words;
}

// The year a two-digit year names: the one within the eighty years before this year and the
// nineteen after it.
int yearOfTwoDigits(int twoDigits, int thisYear)
{
    const int first = thisYear - 80;
    // The remainder of a negative number is negative in C++, hence the added 100 and the second
    // remainder. In 2026 first is 1946: for 75, -1871 leaves -71, which becomes 29 and gives 1975;
    // for 46 the 0 becomes 100 and then 0 again, giving 1946.
    return first + ((twoDigits - first) % 100 + 100) % 100;
}

} // namespace

namespace DateTimeTexts {

QString shortDateFormat(const QLocale& locale)
{
    return withFourDigitYear(locale.dateFormat(QLocale::ShortFormat));
}

QString datePartOrder(const QLocale& locale)
{
    return fieldOrder(shortDateFormat(locale));
}

int monthOfName(const QString& name, const QLocale& locale)
{
    // Takes the locale's name by value because remove changes it. The dots go because dateParts
    // yields letters only: a typed "Jan." arrives as "Jan".
    const auto same = [&](QString n) { return name.compare(n.remove(u'.'), Qt::CaseInsensitive) == 0; };
    for (int month = 1; month <= 12; ++month) {
        // Standalone names are tried too, since some languages inflect the month inside a date.
        for (const QLocale::FormatType f : {QLocale::LongFormat, QLocale::ShortFormat}) {
            if (same(locale.monthName(month, f)) || same(locale.standaloneMonthName(month, f)))
                return month;
        }
    }
    return 0;
}

QList<DatePart> dateParts(const QString& text, const QLocale& locale)
{
    const QStringList literals = literalWords(shortDateFormat(locale));
    QList<DatePart> parts;
    for (qsizetype i = 0; i < text.size();) {
        const bool digit = text[i].isDigit();
        if (!digit && !text[i].isLetter()) {
            ++i;
            continue;
        }
        // A part also ends where digits meet letters, so "15Jun2009" gives three parts without any
        // separator.
        qsizetype end = i + 1;
        while (end < text.size() && (digit ? text[end].isDigit() : text[end].isLetter()))
            ++end;
        if (digit || !literals.contains(text.mid(i, end - i), Qt::CaseInsensitive))
            parts.push_back({i, end - i, digit});
        i = end;
    }
    return parts;
}

std::optional<QDate> readShortDate(const QString& text, const QLocale& locale)
{
    const QString order = datePartOrder(locale);
    const QList<DatePart> parts = dateParts(text, locale);
    // Also refuses a locale whose format lacks one of the three fields, which keeps order[k] in
    // range below.
    if (order.size() != 3 || parts.size() != 3)
        return std::nullopt;
    int day = 0, month = 0, year = 0;
    for (int k = 0; k < 3; ++k) {
        const DatePart& p = parts[k];
        const QStringView part = QStringView(text).mid(p.start, p.length);
        int value = 0;
        if (p.digits) {
            // Four digits at most keep value within 9999, so the sum cannot overflow.
            if (p.length > 4)
                return std::nullopt;
            for (const QChar c : part)
                value = value * 10 + c.digitValue();
        }
        switch (order[k].unicode()) {
        case u'd':
            if (!p.digits || p.length > 2)
                return std::nullopt;
            day = value;
            break;
        case u'M':
            // A number that is too long and an unknown name both become 0 and fail the same test;
            // 13 passes here and is refused by the validity check at the end.
            month = p.digits ? (p.length <= 2 ? value : 0) : monthOfName(part.toString(), locale);
            if (month == 0)
                return std::nullopt;
            break;
        default:
            if (!p.digits || (p.length != 2 && p.length != 4))
                return std::nullopt;
            // The number of digits typed decides, not the value: "09" is placed in a century,
            // "0009" stays the year 9.
            year = p.length == 2 ? yearOfTwoDigits(value, Clock::now().date().year()) : value;
            break;
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString shortTimeFormat(const QLocale& locale)
{
    // Most locales' short time has no seconds; the C locales' has ("HH:mm:ss").
    return withoutFields(locale.timeFormat(QLocale::ShortFormat), u"sz");
}

QString longTimeFormat(const QLocale& locale)
{
    return withoutFields(locale.timeFormat(QLocale::LongFormat), u"t");
}

QString FormatTime(const QDateTime& pTime, const QLocale& locale)
{
    ErrScope err("DateTimeTexts.FormatTime(pTime)", pTime);
    ERR_LINE;
    if (!pTime.isValid())
        RunTimeError::raise(RunTimeError::InvalidCall);
    return locale.toString(pTime.time(), shortTimeFormat(locale));
}

QString FormatDate(const QDateTime& pDate, const QLocale& locale)
{
    ErrScope err("DateTimeTexts.FormatDate(pDate)", pDate);
    ERR_LINE;
    if (!pDate.isValid())
        RunTimeError::raise(RunTimeError::InvalidCall);
    return locale.toString(pDate.date(), QLocale::LongFormat);
}

QString FormatTime(const QTime& pTime, const QLocale& locale)
{
    ErrScope err("DateTimeTexts.FormatTime(pTime)", pTime);
    ERR_LINE;
    // Midnight is a valid time and is written; a default-constructed QTime is not valid and
    // raises.
    if (!pTime.isValid())
        RunTimeError::raise(RunTimeError::InvalidCall);
    return locale.toString(pTime, shortTimeFormat(locale));
}

QString FormatDate(const QDate& pDate, const QLocale& locale)
{
    ErrScope err("DateTimeTexts.FormatDate(pDate)", pDate);
    ERR_LINE;
    if (!pDate.isValid())
        RunTimeError::raise(RunTimeError::InvalidCall);
    return locale.toString(pDate, QLocale::LongFormat);
}

} // namespace DateTimeTexts
