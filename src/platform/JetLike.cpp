#include "platform/JetLike.h"

#include <QChar>
#include <QList>

#include <cstring>

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Walks UTF-8 text by code point; a malformed sequence counts as one replacement character
// per byte, so no text can make the matcher read past its end.
struct Utf8Cursor {
    const unsigned char* p;
    const unsigned char* end;

    bool atEnd() const { return p == end; }
    char32_t peek(int& len) const
    {
        const unsigned char b0 = p[0];
        if (b0 < 0x80) {
            len = 1;
            return b0;
        }
        const qsizetype left = end - p;
        const auto cont = [this](int i) { return (p[i] & 0xC0) == 0x80; };
        if (b0 >= 0xC2 && b0 < 0xE0 && left >= 2 && cont(1)) {
            len = 2;
            return (char32_t(b0 & 0x1F) << 6) | (p[1] & 0x3F);
        }
        if (b0 >= 0xE0 && b0 < 0xF0 && left >= 3 && cont(1) && cont(2)) {
            const char32_t c = (char32_t(b0 & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
                len = 3;
                return c;
            }
        } else if (b0 >= 0xF0 && b0 < 0xF5 && left >= 4 && cont(1) && cont(2) && cont(3)) {
            const char32_t c = (char32_t(b0 & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) |
                               (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            if (c >= 0x10000 && c <= 0x10FFFF) {
                len = 4;
                return c;
            }
        }
        len = 1;
        return Replacement;
    }
    void skip(int len) { p += len; }
    void skipOne()
    {
        int len;
        peek(len);
        p += len;
    }
};

// Walks UTF-16 text by code point; a lone surrogate counts as one character.
struct Utf16Cursor {
    const char16_t* p;
    const char16_t* end;

    bool atEnd() const { return p == end; }
    char32_t peek(int& len) const
    {
        const char16_t u = p[0];
        if (QChar::isHighSurrogate(u) && end - p >= 2 && QChar::isLowSurrogate(p[1])) {
            len = 2;
            return QChar::surrogateToUcs4(u, p[1]);
        }
        len = 1;
        return u;
    }
    void skip(int len) { p += len; }
    void skipOne()
    {
        int len;
        peek(len);
        p += len;
    }
};

} // namespace

char32_t JetLike::foldOther(char32_t c)
{
    return QChar::toCaseFolded(c);
}

JetLike::JetLike(QStringView pattern)
{
    const QList<uint> cps = pattern.toUcs4();
    const qsizetype n = cps.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = cps[i];
        switch (c) {
        case U'*':
            if (m_tokens.empty() || m_tokens.back().kind != Kind::AnyRun)
                m_tokens.push_back({Kind::AnyRun, 0});
            break;
        case U'?':
            m_tokens.push_back({Kind::AnyChar, 0});
            break;
        case U'#':
            m_tokens.push_back({Kind::Digit, 0});
            break;
        case U'[': {
            qsizetype close = i + 1;
            while (close < n && cps[close] != U']')
                ++close;
            if (close == n) {
                m_valid = false;
                m_tokens.clear();
                return;
            }
            qsizetype k = i + 1;
            i = close;
            if (k == close)
                break; // "[]" stands for no character at all
            bool negated = false;
            if (cps[k] == U'!' && k + 1 < close) {
                negated = true;
                ++k;
            }
            const auto begin = quint32(m_ranges.size());
            while (k < close) {
                if (k + 2 < close && cps[k + 1] == U'-') {
                    if (cps[k] > cps[k + 2]) {
                        m_valid = false;
                        m_tokens.clear();
                        return;
                    }
                    m_ranges.push_back({cps[k], cps[k + 2]});
                    k += 3;
                } else {
                    m_ranges.push_back({cps[k], cps[k]});
                    ++k;
                }
            }
            m_sets.push_back({negated, begin, quint32(m_ranges.size())});
            m_tokens.push_back({Kind::Set, char32_t(m_sets.size() - 1)});
            break;
        }
        default:
            m_tokens.push_back({Kind::Literal, fold(c)});
        }
    }
    findShape();
}

void JetLike::findShape()
{
    const auto begin = m_tokens.cbegin();
    const auto end = m_tokens.cend();
    const bool anyBefore = begin != end && begin->kind == Kind::AnyRun;
    if (anyBefore && begin + 1 == end) {
        m_shape = Shape::Everything;
        return;
    }
    const bool anyAfter = end - begin >= 2 && (end - 1)->kind == Kind::AnyRun;
    const auto first = begin + (anyBefore ? 1 : 0);
    const auto last = end - (anyAfter ? 1 : 0);
    if (first >= last)
        return;
    for (auto t = first; t != last; ++t) {
        if (t->kind != Kind::Literal || t->ch >= 0x80)
            return;
    }
    for (auto t = first; t != last; ++t)
        m_ascii.push_back(char(t->ch));
    m_shape = anyBefore ? (anyAfter ? Shape::Infix : Shape::Suffix) : (anyAfter ? Shape::Prefix : Shape::Exact);
}

namespace {

// Whether a character beyond ASCII at text[i] folds to an ASCII letter: only the long s
// (U+017F, to "s") and the Kelvin sign (U+212A, to "k") do.
bool foldsToAscii(const unsigned char* text, qsizetype i, qsizetype size)
{
    return (text[i] == 0xC5 && i + 1 < size && text[i + 1] == 0xBF) ||
           (text[i] == 0xE2 && i + 2 < size && text[i + 1] == 0x84 && text[i + 2] == 0xAA);
}
bool foldsToAscii(const char16_t* text, qsizetype i, qsizetype)
{
    return text[i] == 0x17F || text[i] == 0x212A;
}

inline char32_t foldAscii(char32_t c)
{
    return c - U'A' < 26u ? c + 32 : c;
}

// Whether the text holds a character beyond ASCII that folds to ASCII; eight bytes of plain
// ASCII are passed over at once.
bool anyFoldsToAscii(const unsigned char* text, qsizetype size)
{
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, text + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
    }
    for (; i < size; ++i) {
        if (text[i] >= 0x80 && foldsToAscii(text, i, size))
            return true;
    }
    return false;
}
bool anyFoldsToAscii(const char16_t* text, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        if (foldsToAscii(text, i, size))
            return true;
    }
    return false;
}

} // namespace

// Every other character beyond ASCII, and every unit of one (a UTF-8 byte from 0x80 on, a
// surrogate), folds to no ASCII character, so it simply never equals a character of the
// word: the word matches the units of the text as it matches its characters.
template <class Char> int JetLike::asciiMatch(const Char* text, qsizetype size) const
{
    if (anyFoldsToAscii(text, size))
        return -1;
    const char* lit = m_ascii.data();
    const auto n = qsizetype(m_ascii.size());
    const auto equalAt = [&](qsizetype at) {
        for (qsizetype k = 0; k < n; ++k) {
            if (foldAscii(char32_t(text[at + k])) != char32_t(lit[k]))
                return false;
        }
        return true;
    };
    switch (m_shape) {
    case Shape::Exact:
        return size == n && equalAt(0);
    case Shape::Prefix:
        return size >= n && equalAt(0);
    case Shape::Suffix:
        return size >= n && equalAt(size - n);
    case Shape::Infix: {
        // A letter is found in either case by setting the bit that tells them apart; that
        // bit makes no other unit equal to a letter.
        const char32_t first = char32_t(lit[0]);
        const char32_t caseBit = first - U'a' < 26u ? 0x20 : 0;
        for (qsizetype at = 0; at + n <= size; ++at) {
            if ((char32_t(text[at]) | caseBit) == first && equalAt(at))
                return 1;
        }
        return 0;
    }
    case Shape::General:
    case Shape::Everything:
        break;
    }
    return -1;
}

bool JetLike::inRanges(const CharSet& set, char32_t c) const
{
    for (quint32 r = set.begin; r < set.end; ++r) {
        if (c >= m_ranges[r].first && c <= m_ranges[r].last)
            return true;
    }
    return false;
}

bool JetLike::inSet(const CharSet& set, char32_t c) const
{
    bool found = inRanges(set, c);
    if (!found) {
        // Letters match in either case: try the other case of the character as well.
        const char32_t lower = QChar::toLower(c);
        const char32_t upper = QChar::toUpper(c);
        found = (lower != c && inRanges(set, lower)) || (upper != c && inRanges(set, upper));
    }
    return found != set.negated;
}

inline bool JetLike::matchesOne(const Token& t, char32_t c) const
{
    switch (t.kind) {
    case Kind::Literal:
        return fold(c) == t.ch;
    case Kind::AnyChar:
        return true;
    case Kind::Digit:
        return c >= U'0' && c <= U'9';
    case Kind::Set:
        return inSet(m_sets[t.ch], c);
    case Kind::AnyRun:
        break;
    }
    return false;
}

// Matches left to right; on a mismatch the last "*" takes one more character and matching
// resumes after it. Every token but "*" takes exactly one character, so this is exact.
template <class Cursor> bool JetLike::matchFrom(Cursor text) const
{
    const Token* tok = m_tokens.data();
    const Token* const end = tok + m_tokens.size();
    const Token* afterStar = nullptr;
    Cursor starText = text;
    while (!text.atEnd()) {
        int len;
        char32_t c = text.peek(len);
        if (tok == afterStar && tok != end && tok->kind == Kind::Literal) {
            // The run of "*" cannot end before a character that matches the literal after
            // it: skip to the next such character at once.
            while (fold(c) != tok->ch) {
                text.skip(len);
                if (text.atEnd())
                    return false;
                c = text.peek(len);
            }
            starText = text;
        }
        if (tok != end) {
            if (tok->kind == Kind::AnyRun) {
                afterStar = ++tok;
                starText = text;
                continue;
            }
            if (matchesOne(*tok, c)) {
                ++tok;
                text.skip(len);
                continue;
            }
        }
        if (!afterStar)
            return false;
        tok = afterStar;
        starText.skipOne();
        text = starText;
    }
    while (tok != end && tok->kind == Kind::AnyRun)
        ++tok;
    return tok == end;
}

bool JetLike::matches(QStringView text) const
{
    if (!m_valid)
        return false;
    const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
    if (m_shape == Shape::Everything)
        return true;
    if (m_shape != Shape::General) {
        if (const int quick = asciiMatch(p, text.size()); quick >= 0)
            return quick == 1;
    }
    return matchFrom(Utf16Cursor{p, p + text.size()});
}

bool JetLike::matchesUtf8(const char* text, qsizetype size) const
{
    if (!m_valid)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    if (m_shape == Shape::Everything)
        return true;
    if (m_shape != Shape::General) {
        if (const int quick = asciiMatch(p, size); quick >= 0)
            return quick == 1;
    }
    return matchFrom(Utf8Cursor{p, p + size});
}
