#include "core/DateTimeTexts.h"

#include "core/ErrorHandling.h"
#include "core/RunTimeErrors.h"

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
        qsizetype run = 0;
        while (i + run < format.size() && format[i + run] == u'y')
            ++run;
        out += run == 2 ? QStringLiteral("yyyy") : QString(run, u'y');
        i += run;
    }
    return out;
}

// The format without its seconds (and fractions of a second), each with the separator that
// comes before it: "HH:mm:ss" gives "HH:mm", "h.mm.ss AP" gives "h.mm AP". Quoted literal
// text is left alone.
QString withoutSeconds(const QString& format)
{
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
    const auto isSeconds = [&](qsizetype i) {
        return i < pieces.size() && pieces[i].field &&
               (pieces[i].text.front() == u's' || pieces[i].text.front() == u'z');
    };
    QString out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool separator = !pieces[i].field && !pieces[i].text.startsWith(u'\'');
        if (isSeconds(i) || (separator && isSeconds(i + 1)))
            continue;
        out += pieces[i].text;
    }
    return out.trimmed();
}

} // namespace

namespace DateTimeTexts {

QString shortDateFormat(const QLocale& locale)
{
    return withFourDigitYear(locale.dateFormat(QLocale::ShortFormat));
}

QString shortTimeFormat(const QLocale& locale)
{
    // Most locales' short time has no seconds; the C locales' has ("HH:mm:ss").
    return withoutSeconds(locale.timeFormat(QLocale::ShortFormat));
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
