/*
 * Builds the texts by which list rows are sorted, so that comparing strings gives the order of the
 * numbers, sizes or dates behind the cells. A column key chooses a Rule; a cell's text, or the
 * value itself, becomes a Value, and assemble joins that with the group tag and the row's name.
 * Numbers are padded to a fixed width, and dates run from year down to second. The routes from
 * text and from value have to give the same form, since a model may use either.
 */
#include "lists/SortableCellText.h"

#include "core/Common.h"
#include "core/DateTimeTexts.h"

#include <cmath>
#include <cstdio>

namespace SortableCellText {

namespace {

constexpr int MaskDigits = 30;

// Whether the list's time of day shows seconds (most locales show none); asked once per
// locale, since a sort asks it for every row.
bool timeShowsSeconds(const QLocale& locale)
{
    // Only the last locale is remembered, so switching between two locales asks for the format
    // again each time. The two statics change together without a lock, so calls must not overlap
    // between threads.
    static QLocale asked = QLocale::c();
    static bool seconds = DateTimeTexts::shortTimeFormat(asked).contains(u's');
    if (!(locale == asked)) {
        asked = locale;
        seconds = DateTimeTexts::shortTimeFormat(locale).contains(u's');
    }
    return seconds;
}

} // namespace

QString numberMask(double value, const QLocale& locale)
{
    if (!std::isfinite(value))
        return QString();
    // Whole numbers, the common case (sizes in kilobytes, counts, numbers), without
    // formatting thirty decimals.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value) {
        char digits[40];
        // 42 becomes 28 zeros and "42", followed below by the decimal point and 30 zeros. Under
        // 1e15 the cast to long long is exact, and the buffer has room for the 30 digits.
        std::snprintf(digits, sizeof digits, "%030lld", static_cast<long long>(std::fabs(value)));
        QString out;
        out.reserve(2 * MaskDigits + 2);
        if (value < 0)
            out += u'-';
        out += QLatin1String(digits);
        out += locale.decimalPoint();
        out += QString(MaskDigits, u'0');
        return out;
    }
    // QString::number writes a point whatever the locale, so the point is searched for here and
    // the locale's own is put in below. 1.5 becomes 29 zeros and "1", the decimal point, then "5"
    // and 29 zeros: the same layout as for whole numbers.
    const QString fixed = QString::number(std::fabs(value), 'f', MaskDigits);
    const qsizetype point = fixed.indexOf(u'.');
    QString whole = fixed.left(point);
    if (whole.size() < MaskDigits)
        whole = QString(MaskDigits - whole.size(), u'0') + whole;
    QString out = value < 0 ? QStringLiteral("-") : QString();
    out += whole;
    out += locale.decimalPoint();
    out += fixed.mid(point + 1);
    return out;
}

std::optional<double> readNumber(const QString& text, const QLocale& locale)
{
    QLocale reader = locale;
    // Group separators are accepted even if the locale's options reject them, so "1,234" reads as
    // 1234 in an English locale.
    reader.setNumberOptions(locale.numberOptions() & ~QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = reader.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString dateDigits(const QDateTime& value)
{
    // Fixed widths with the largest unit first make text order the order in time: 5 March 2024,
    // 14:07:09 gives "20240305140709".
    return value.toString(QStringLiteral("yyyyMMddHHmmss"));
}

std::optional<QDateTime> readListDate(const QString& text, const QLocale& locale)
{
    const QDateTime v = locale.toDateTime(text.trimmed(), Common::listDateTimeFormat(locale));
    if (!v.isValid())
        return std::nullopt;
    return v;
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

Value numberValue(const QString& text, bool withBlankTest, const QLocale& locale)
{
    if (withBlankTest && isBlank(text))
        return Value::blank();
    const std::optional<double> v = readNumber(text, locale);
    return v ? numberValue(*v, locale) : Value::raw(text);
}

Value sizeValue(const QString& text, bool audio, bool withBlankTest, const QLocale& locale)
{
    if (withBlankTest && isBlank(text))
        return Value::blank();
    // The letter in front sets a track's duration apart from the digits of plain sizes, and the
    // text is not read as a number.
    if (audio)
        return Value::part(u'a' + text);
    // The last three characters are taken as the unit: "12 KB" leaves "12" to read. A text of
    // three or fewer would leave nothing, so it stays Raw.
    if (text.size() <= 3)
        return Value::raw(text);
    const std::optional<double> v = readNumber(text.chopped(3), locale);
    return v ? numberValue(*v, locale) : Value::raw(text);
}

Value dateValue(const QString& text, bool withBlankTest, const QLocale& locale)
{
    if (withBlankTest && isBlank(text))
        return Value::blank();
    const std::optional<QDateTime> v = readListDate(text, locale);
    return v ? Value::part(dateDigits(*v)) : Value::raw(text);
}

Value numberValueOrText(const QString& text, const QLocale& locale)
{
    const std::optional<double> v = readNumber(text, locale);
    return Value::part(v ? numberMask(*v, locale) : text);
}

Value numberValue(double value, const QLocale& locale)
{
    return Value::part(numberMask(value, locale));
}

Value kilobyteValue(double bytes, const QLocale& locale)
{
    // Rounds up to whole kilobytes: 1 byte gives 1, 1025 bytes give 2.
    return numberValue(std::ceil(bytes / 1024), locale);
}

Value dateValue(const QDateTime& value, const QLocale& locale)
{
    return dateValue(value.date(), value.time(), locale);
}

Value dateValue(const QDate& date, const QTime& time, const QLocale& locale)
{
    // Seconds the list does not show count as 0, just as when the date is read back from its text.
    // Two times within one shown minute are therefore equal, and the name decides.
    const int second = timeShowsSeconds(locale) ? time.second() : 0;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d%02d%02d%02d%02d%02d", date.year(), date.month(), date.day(), time.hour(),
                  time.minute(), second);
    return Value::part(QString::fromLatin1(digits));
}

QString assemble(const QString& tag, const Value& value, const QString& name)
{
    switch (value.kind) {
    case Value::Blank:
        return tag + name;
    case Value::Part:
        return tag + value.text + name;
    case Value::Raw:
        break;
    }
    // A Raw text stands alone, without tag or name, so the row is placed by its cell text only.
    return value.text;
}

QString nameRule(const QString& tag, const QString& text)
{
    return tag + text;
}

QString textRule(const QString& tag, const QString& text, int longest, const QString& name)
{
    QString out;
    // Padding to the longest text makes the names start at the same place, so a name is not
    // compared with the tail of a longer text. A text longer than longest simply gets no padding.
    const qsizetype pad = std::max<qsizetype>(0, longest - text.size());
    out.reserve(tag.size() + text.size() + pad + name.size());
    out += tag;
    out += text;
    out += QString(pad, u' ');
    out += name;
    return out;
}

Rule fileListRule(const QString& key)
{
    const QString k = key.toUpper();
    if (k == QLatin1String("NAME"))
        return Rule::Name;
    if (k == QLatin1String("SIZE"))
        return Rule::Size;
    if (k == QLatin1String("DATE"))
        return Rule::Date;
    if (k == QLatin1String("TRACK"))
        return Rule::Number;
    return Rule::Text;
}

Rule diskListRule(const QString& key, bool reportCopy)
{
    const QString k = key.toUpper();
    if (k == QLatin1String("DATESCAN"))
        return Rule::Date;
    if (k == QLatin1String("TOTALSIZE") || k == QLatin1String("CAPACITY") || k == QLatin1String("FREESPACE"))
        return Rule::Size;
    if (k == QLatin1String("FILES") || k == QLatin1String("FOLDERS") || k == QLatin1String("NUMBER"))
        return Rule::Number;
    // The date, size and number columns are settled above, so reportCopy changes only the rest,
    // "DISK" included: None instead of Name or Text.
    if (reportCopy)
        return Rule::None;
    if (k == QLatin1String("DISK"))
        return Rule::Name;
    return Rule::Text;
}

// Keys match in any case, and an unknown key falls back to Text; None is not among the results
// here.
Rule searchListRule(const QString& key)
{
    const QString k = key.toUpper();
    if (k == QLatin1String("DATE"))
        return Rule::Date;
    if (k == QLatin1String("SIZE"))
        return Rule::Size;
    if (k == QLatin1String("NUMBER"))
        return Rule::Number;
    if (k == QLatin1String("NAME"))
        return Rule::Name;
    return Rule::Text;
}

} // namespace SortableCellText
