#include "core/DateTimeTexts.h"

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

// The format without the fields whose letter is one of letters, each with the separator that
// comes before it: without "sz", "HH:mm:ss" gives "HH:mm" and "h.mm.ss AP" gives "h.mm AP".
// Quoted literal text is left alone.
QString withoutFields(const QString& format, QStringView letters)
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
