// The engine's wildcard rules, in UTF-16 (file masks) and UTF-8 (SQL) alike.

#include "platform/JetLike.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

struct LikeCase {
    const char16_t* pattern;
    const char16_t* text;
    bool matches;
};

const LikeCase LikeCases[] = {
    // Wildcards
    {u"*.mp3", u"Song.MP3", true},
    {u"*.JPG", u"photo.jpg", true},
    {u"*.txt", u"notes.txt.bak", false},
    {u"file?.doc", u"file1.doc", true},
    {u"file?.doc", u"file10.doc", false},
    {u"file?.doc", u"file.doc", false},
    {u"track##.cda", u"Track01.cda", true},
    {u"track##.cda", u"Track0a.cda", false},
    {u"track##.cda", u"Track09.cda", true},
    {u"track##.cda", u"Track90.cda", true},
    // "#" is one digit from 0 to 9: both ends, and the characters just outside them
    {u"#", u"0", true},
    {u"#", u"9", true},
    {u"#", u"/", false},
    {u"#", u":", false},
    {u"#", u"", false},
    {u"#", u"10", false},
    {u"*", u"", true},
    {u"**", u"anything", true},
    {u"", u"", true},
    {u"", u"a", false},
    {u"*a*b*c", u"xaxbxc", true},
    {u"*a*a*a*c", u"aaaaaaaaaab", false},
    {u"*red car*", u"my Red Car.jpg", true},
    // Sets: brackets are never literal, "!" negates only at the start
    {u"a[bc]d.txt", u"abd.txt", true},
    {u"a[bc]d.txt", u"ACD.txt", true},
    {u"a[bc]d.txt", u"a[bc]d.txt", false},
    {u"[a-z]1", u"Q1", true},
    {u"[A-Z]1", u"q1", true},
    {u"[!abc]x", u"dx", true},
    {u"[!abc]x", u"Bx", false},
    {u"[a!]", u"!", true},
    {u"[-a]", u"-", true},
    {u"[*]", u"*", true},
    {u"[*]", u"x", false},
    {u"[[]x", u"[x", true},
    {u"a]", u"a]", true},
    {u"a[]b", u"ab", true},
    // Unicode: case folding beyond ASCII, a character outside the BMP is one character,
    // "#" takes ASCII digits only
    {u"ÄBC*", u"äbcdef", true},
    {u"ΩMEGA", u"ωmega", true},
    {u"[à-ý]", u"É", true},
    {u"?", u"😀", true},
    {u"??", u"😀", false},
    {u"#", u"٣", false},
    // Plain words with a "*" at either end or none, in every case and position, and texts
    // whose letters beyond ASCII fold to the ASCII letters of the word (Kelvin sign, long s)
    {u"*report*", u"Annual REPORT 2004.pdf", true},
    {u"*report*", u"report", true},
    {u"*report*", u"repor", false},
    {u"*report*", u"rreport_", true},
    {u"*report*", u"repo rt", false},
    {u"*report*", u"résumé report", true},
    {u"*report*", u"r\u00e9port", false},
    {u"*mark*", u"bookmar\u212A", true},
    {u"*dis*", u"mi\u017Fdiſc", true},
    {u"*.pdf", u"a.PDF", true},
    {u"*.pdf", u".pdf", true},
    {u"*.pdf", u"pdf", false},
    {u"*.pdf", u"a.pdf.gz", false},
    {u"*.pdf", u"caf\u00e9.pdf", true},
    {u"*.as", u"x.a\u017F", true},
    {u"file*", u"FILE000123", true},
    {u"file*", u"fil", false},
    {u"file*", u"a file", false},
    {u"\u212Aey*", u"key ring", true},
    {u"notes.txt", u"Notes.TXT", true},
    {u"notes.txt", u"notes.txt ", false},
    {u"notes.txt", u"note.txt", false},
    {u"cla\u017F\u017F", u"CLASS", true},
    {u"class", u"cla\u017F\u017F", true},
    // The subtree of node 1 by its Pedigree
    {u"*ID1E*", u"ID0EID1E", true},
    {u"*ID1E*", u"ID0EID1EID7E", true},
    {u"*ID1E*", u"ID0EID11E", false},
    {u"*ID1E*", u"ID0EID12E", false},
    {u"*ID1E*", u"ID0EID21E", false},
};

} // namespace

TEST(JetLike, WildcardsSetsAndCaseInUtf16AndUtf8)
{
    for (const LikeCase& c : LikeCases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        const QString text = QString::fromUtf16(c.text);
        const JetLike like(pattern);
        const QByteArray utf8 = text.toUtf8();
        ASSERT_TRUE(like.isValid()) << pattern.toStdString();
        EXPECT_EQ(like.matches(text), c.matches) << pattern.toStdString() << " / " << text.toStdString();
        EXPECT_EQ(like.matchesUtf8(utf8.constData(), utf8.size()), c.matches)
            << "UTF-8: " << pattern.toStdString() << " / " << text.toStdString();
    }
}

TEST(JetLike, UnclosedBracketOrDescendingRangeIsInvalidAndMatchesNothing)
{
    for (const char16_t* p : {u"a[bc", u"[", u"*[!x", u"[z-a]"}) {
        const JetLike like(QString::fromUtf16(p));
        EXPECT_FALSE(like.isValid()) << QString::fromUtf16(p).toStdString();
        EXPECT_FALSE(like.matches(u"a[bc"));
        EXPECT_FALSE(like.matchesUtf8("abc", 3));
    }
    EXPECT_TRUE(JetLike(u"a[bc]").isValid());
}

TEST(JetLike, MalformedUtf8CountsByteByByteAndNeverReadsPastTheEnd)
{
    const char bad[] = {'a', char(0xE2), char(0x82), 'b', char(0xFF)};
    // The cut sequence E2 82 is two characters, not one.
    EXPECT_TRUE(JetLike(u"a??b?").matchesUtf8(bad, 5));
    EXPECT_FALSE(JetLike(u"a?b?").matchesUtf8(bad, 5));
    EXPECT_TRUE(JetLike(u"*b*").matchesUtf8(bad, 5));
    // A truncated sequence at the end is one character, not a read beyond it.
    EXPECT_TRUE(JetLike(u"a?").matchesUtf8(bad, 2));
}
