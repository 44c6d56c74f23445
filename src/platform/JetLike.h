#pragma once
// A compiled wildcard pattern with the engine's Like rules: "*" any run of characters, also
// none; "?" exactly one character; "#" one digit 0 to 9; "[abc]" and "[a-z]" one character of
// the set; "[!abc]" one character outside it. Every other character matches itself, letters
// in any case (Unicode simple case folding). The whole text must match the whole pattern.
//
// The SQL Like of every catalog connection compiles its pattern once per statement into one
// of these, and the file-mask matchers use the same class. A pattern with an unclosed "[" or
// a descending range ("[z-a]") is invalid: isValid() says so and it matches nothing.

#include <QStringView>

#include <vector>

class JetLike {
public:
    // The empty pattern: it matches only the empty text.
    JetLike() = default;
    explicit JetLike(QStringView pattern);

    bool isValid() const { return m_valid; }

    bool matches(QStringView text) const;
    // The same for UTF-8 text, the form in which SQLite hands over a stored value.
    bool matchesUtf8(const char* text, qsizetype size) const;

    // Simple case folding, at once for ASCII.
    static char32_t fold(char32_t c)
    {
        if (c < 128)
            return (c >= U'A' && c <= U'Z') ? c + 32 : c;
        return foldOther(c);
    }

private:
    enum class Kind : quint8 { Literal, AnyChar, Digit, AnyRun, Set };
    struct Token {
        Kind kind;
        char32_t ch; // Literal: the folded character; Set: the index of the set
    };
    struct Range {
        char32_t first;
        char32_t last;
    };
    struct CharSet {
        bool negated;
        quint32 begin; // ranges [begin, end) of m_ranges
        quint32 end;
    };

    // A pattern of ASCII characters only (after folding), with or without a "*" at either end
    // (nearly every search word and mask), is compared with the text's units directly.
    enum class Shape : quint8 { General, Everything, Exact, Prefix, Suffix, Infix };

    static char32_t foldOther(char32_t c);
    void findShape();
    // 1 a match, 0 none, -1 when the text holds a character that folds to ASCII from beyond
    // it, and the general matcher decides.
    template <class Char> int asciiMatch(const Char* text, qsizetype size) const;
    template <class Cursor> bool matchFrom(Cursor text) const;
    bool matchesOne(const Token& t, char32_t c) const;
    bool inSet(const CharSet& set, char32_t c) const;
    bool inRanges(const CharSet& set, char32_t c) const;

    std::vector<Token> m_tokens;
    std::vector<Range> m_ranges;
    std::vector<CharSet> m_sets;
    bool m_valid = true;
    Shape m_shape = Shape::General;
    std::vector<char> m_ascii; // the folded characters of an ASCII shape
};
