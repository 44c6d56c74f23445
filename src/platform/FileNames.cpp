/*
 * Turns file names from bytes to UTF-16 text and back without losing bytes that are not UTF-8.
 * Both directions try Qt's converter for ordinary names and fall back to hand-written loops:
 * decoding when a replacement character turns up, encoding when the text holds a surrogate. The
 * two loops share one escape range, so a change to it must suit both. Text for display takes the
 * same encoding loop with escapes replaced.
 */
#include "platform/FileNames.h"

#include <QStringEncoder>

#include <sys/stat.h>

namespace {

// Only bytes 0x80 to 0xFF need an escape, since a byte below 0x80 is valid by itself.
constexpr char16_t EscapeFirst = 0xDC80;
constexpr char16_t EscapeLast = 0xDCFF;

bool isHigh(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLow(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

bool hasSurrogate(QStringView text)
{
    for (const QChar c : text)
        if (c.isSurrogate())
            return true;
    return false;
}

// The length of the valid UTF-8 sequence at p (and its code point), 0 when none begins
// there: no overlong forms, no surrogates, nothing beyond U+10FFFF.
int validSequence(const unsigned char* p, const unsigned char* end, char32_t& c)
{
    // Lead bytes C0 and C1 could only begin overlong forms, and F5 upwards lies beyond U+10FFFF.
    // Each branch tests left before cont, so nothing is read past end.
    const unsigned char b0 = p[0];
    const auto left = end - p;
    const auto cont = [p](int i) { return (p[i] & 0xC0) == 0x80; };
    if (b0 >= 0xC2 && b0 <= 0xDF && left >= 2 && cont(1)) {
        c = (char32_t(b0 & 0x1F) << 6) | (p[1] & 0x3F);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF && left >= 3 && cont(1) && cont(2)) {
        c = (char32_t(b0 & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        // The lead byte alone does not settle this: E0 80 80 gives 0, an overlong form, and ED A0
        // 80 gives the surrogate U+D800.
        return c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4 && left >= 4 && cont(1) && cont(2) && cont(3)) {
        c = (char32_t(b0 & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        return c >= 0x10000 && c <= 0x10FFFF ? 4 : 0;
    }
    return 0;
}

QString decodeEscaping(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    QString out;
    // Enough for every case: no sequence gives more UTF-16 units than it has bytes.
    out.reserve(bytes.size());
    while (p < end) {
        if (*p < 0x80) {
            out.append(QChar(char16_t(*p++)));
            continue;
        }
        char32_t c = 0;
        const int n = validSequence(p, end, c);
        if (n == 0) {
            // Only one byte is consumed, so the next one is tried as a new start: E9 74 becomes
            // U+DCE9 and then "t".
            out.append(QChar(char16_t(0xDC00 + *p++)));
            continue;
        }
        if (c >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else {
            out.append(QChar(char16_t(c)));
        }
        p += n;
    }
    return out;
}

char* putUtf8(char* out, char32_t c)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// Escapes become their bytes again, or, with shown, the replacement character.
char* encodeEscaping(char* out, QStringView text, bool shown = false)
{
    const qsizetype n = text.size();
    const char16_t* u = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        // Pairs must be tested before escapes: U+1F480 is D83D DC80, and its low half would
        // otherwise be written as the single byte 80.
        if (isHigh(c) && i + 1 < n && isLow(u[i + 1])) {
            out = putUtf8(out, QChar::surrogateToUcs4(c, u[i + 1]));
            ++i;
        } else if (c >= EscapeFirst && c <= EscapeLast && !shown) {
            *out++ = char(c - 0xDC00);
        } else if (QChar::isSurrogate(c)) {
            out = putUtf8(out, QChar::ReplacementCharacter);
        } else {
            out = putUtf8(out, c);
        }
    }
    return out;
}

} // namespace

namespace FileNames {

QString decode(QByteArrayView bytes)
{
    // Nearly every name is valid UTF-8: the library's decoder, and the careful one only for a
    // name in which it had to put a replacement character.
    QString text = QString::fromUtf8(bytes);
    // A name that really contains U+FFFD also takes the slower path, which gives the same text.
    if (!text.contains(QChar::ReplacementCharacter))
        return text;
    return decodeEscaping(bytes);
}

char* encodeInto(char* out, QStringView text)
{
    if (!hasSurrogate(text)) {
        // Kept per thread to save building an encoder for each name; Stateless means no call
        // leaves anything over for the next.
        thread_local QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
        return encoder.appendToBuffer(out, text);
    }
    return encodeEscaping(out, text);
}

QByteArray encode(QStringView text)
{
    // Three bytes a unit is the worst case: a pair needs four for its two units, and an escape
    // one.
    QByteArray bytes(text.size() * 3, Qt::Uninitialized);
    bytes.truncate(encodeInto(bytes.data(), text) - bytes.data());
    return bytes;
}

QByteArray shownUtf8(QStringView text)
{
    if (!hasSurrogate(text))
        return text.toUtf8();
    QByteArray bytes(text.size() * 3, Qt::Uninitialized);
    bytes.truncate(encodeEscaping(bytes.data(), text, true) - bytes.data());
    return bytes;
}

bool exists(QStringView path)
{
    struct stat st;
    // lstat looks at a link itself, so one whose target is gone still counts.
    return ::lstat(encode(path).constData(), &st) == 0;
}

} // namespace FileNames
