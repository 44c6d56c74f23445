#include "core/mDateTime.h"

#include "core/HuntERR31.h"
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

} // namespace

namespace mDateTime {

QString shortDateFormat(const QLocale& locale)
{
    return withFourDigitYear(locale.dateFormat(QLocale::ShortFormat));
}

QString shortTimeFormat(const QLocale& locale)
{
    return locale.timeFormat(QLocale::ShortFormat);
}

QString FormatTime(const QDateTime& pTime, const QLocale& locale)
{
    ErrScope err("mDateTime.FormatTime(pTime)", pTime);
    ERR_LINE;
    if (!pTime.isValid())
        RunTimeError::raise(RunTimeError::InvalidCall);
    return locale.toString(pTime.time(), shortTimeFormat(locale));
}

QString FormatDate(const QDateTime& pDate, const QLocale& locale)
{
    ErrScope err("mDateTime.FormatDate(pDate)", pDate);
    ERR_LINE;
    if (!pDate.isValid())
        RunTimeError::raise(RunTimeError::InvalidCall);
    return locale.toString(pDate.date(), QLocale::LongFormat);
}

QString FormatTime(const QTime& pTime, const QLocale& locale)
{
    ErrScope err("mDateTime.FormatTime(pTime)", pTime);
    ERR_LINE;
    if (!pTime.isValid())
        RunTimeError::raise(RunTimeError::InvalidCall);
    return locale.toString(pTime, shortTimeFormat(locale));
}

QString FormatDate(const QDate& pDate, const QLocale& locale)
{
    ErrScope err("mDateTime.FormatDate(pDate)", pDate);
    ERR_LINE;
    if (!pDate.isValid())
        RunTimeError::raise(RunTimeError::InvalidCall);
    return locale.toString(pDate, QLocale::LongFormat);
}

} // namespace mDateTime
