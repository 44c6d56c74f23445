// Search words and file masks: how a typed text splits into words, the search condition built
// from them (and what it selects in a real catalog), the mask matchers, and the check that
// keeps an invalid pattern from reaching the scan or the search.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/RunTimeErrors.h"
#include "core/Common.h"
#include "core/NameMatch.h"
#include "platform/Database.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCatalog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Common;
using NameMatch::IsLikeText;
using TestCatalog::errorNumber;

namespace {

// Each row pairs a typed text with the exact list it must give, order included. In "\"red car\"
// *.jpg" the quotes hold the blank inside one word and are then dropped, while the mask after them
// is a word of its own. Blanks without any word between them, as in "red   car", add no empty
// words.
TEST(SearchWords, SplitByBlanksWithQuotedPhrases)
{
    struct Case {
        QString text;
        QStringList words;
    };
    const Case cases[] = {
        {QStringLiteral("report"), {QStringLiteral("report")}},
        {QStringLiteral("red car"), {QStringLiteral("red"), QStringLiteral("car")}},
        {QStringLiteral("  red   car  "), {QStringLiteral("red"), QStringLiteral("car")}},
        {QStringLiteral("\"red car\" *.jpg"), {QStringLiteral("red car"), QStringLiteral("*.jpg")}},
        {QStringLiteral("it's"), {QStringLiteral("it's")}},
        // A "|" separates words, also inside quotes.
        {QStringLiteral("a|b"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("\"a|b\""), {QStringLiteral("a"), QStringLiteral("b")}},
        // A colon is a quote mark and disappears.
        {QStringLiteral("12:30"), {QStringLiteral("1230")}},
        // An empty phrase is an empty word; a phrase may begin with a blank.
        {QStringLiteral("a \"\""), {QStringLiteral("a"), QString()}},
        {QStringLiteral("\"\" a"), {QStringLiteral(" a")}},
        // A quote that is never closed keeps the rest together.
        {QStringLiteral("x \"my song *.txt"), {QStringLiteral("x"), QStringLiteral("my song *.txt")}},
        // Only blanks are trimmed.
        {QStringLiteral("\tx "), {QStringLiteral("\tx")}},
        {QString(), {}},
        {QStringLiteral("   "), {}},
        {QStringLiteral("\"\""), {}},
        {QStringLiteral("\"\"\"\" "), {}},
    };
    // The text goes out with a failed check, since the loop has no trace that would tell the rows
    // apart.
    for (const Case& c : cases)
        EXPECT_EQ(SplitWords(c.text), c.words) << c.text.toStdString();
}

// The condition comes back in two parts, SQL with one placeholder per word and the values in the
// same order. Both are compared, because a value in the wrong place would bind to the wrong
// placeholder.
TEST(SearchWords, GetLikeBuildsOneBoundTestPerWord)
{
    // The expected SQL below is written with F in place of this column name to keep the rows
    // short. That works because Like, AND and OR contain no capital F.
    const QString F = QStringLiteral("Elements.ElementName");
    const auto any = WordsMode::AnyOfTheseWords;
    const auto all = WordsMode::AllTheseWords;
    struct Case {
        QString text;
        bool exact;
        WordsMode mode;
        QString sql;
        QVariantList values;
    };
    // A plain word is bound between stars, so "red" becomes "*red*", while "*.jpg" is bound as
    // typed. With exact set, "red" is bound without stars. The blank before the closing bracket in
    // the AND rows is part of the compared text, and an empty phrase still counts as a word and
    // gives "**".
    const Case cases[] = {
        {QStringLiteral("report"), false, any, "(F Like ?)", {"*report*"}},
        {QStringLiteral("red car"), false, any, "(F Like ? OR F Like ?)", {"*red*", "*car*"}},
        {QStringLiteral("red car"), false, all, "(F Like ? AND F Like ? )", {"*red*", "*car*"}},
        {QStringLiteral("red"), false, all, "(F Like ? )", {"*red*"}},
        {QStringLiteral("\"red car\" *.jpg"), false, any, "(F Like ? OR F Like ?)", {"*red car*", "*.jpg"}},
        {QStringLiteral("it's"), false, any, "(F Like ?)", {"*it's*"}},
        {QStringLiteral("red"), true, any, "(F Like ?)", {"red"}},
        {QStringLiteral("a  b"), false, any, "(F Like ? OR F Like ?)", {"*a*", "*b*"}},
        {QStringLiteral("a \"\""), false, any, "(F Like ? OR F Like ?)", {"*a*", "**"}},
    };
    for (const Case& c : cases) {
        const LikeCondition got = GetLike(c.text, LikeField::ElementName, c.exact, c.mode);
        // The replacement works on a copy of the text, as the rows are const, and is
        // case-sensitive, so a small f would stay.
        EXPECT_EQ(got.sql, QString(c.sql).replace(u'F', F)) << c.text.toStdString();
        EXPECT_EQ(got.values, c.values) << c.text.toStdString();
    }
}

TEST(SearchWords, FieldsComeFromTheFixedList)
{
    EXPECT_EQ(GetLike(QStringLiteral("x"), LikeField::ElementComment, true, WordsMode::AnyOfTheseWords).sql,
              QStringLiteral("(Elements.Comment Like ?)"));
    // The folder name is given without a table, the disk comment with one, so a query that uses
    // these conditions must have the matching tables in its FROM part.
    EXPECT_EQ(LikeFieldSql(LikeField::FolderName), QStringLiteral("FolderName"));
    EXPECT_EQ(LikeFieldSql(LikeField::DiskComment), QStringLiteral("Cds.Comment"));
}

// No words means no SQL and no values. A caller has to ask isEmpty before it writes a WHERE, or
// the statement would end in nothing.
TEST(SearchWords, ATextWithoutWordsGivesNoCondition)
{
    for (const QString& text : {QString(), QStringLiteral("\"\""), QStringLiteral("  \"\"\"\"  ")}) {
        const LikeCondition got = GetLike(text, LikeField::ElementName, false, WordsMode::AllTheseWords);
        EXPECT_TRUE(got.isEmpty()) << text.toStdString();
        EXPECT_TRUE(got.values.isEmpty());
    }
}

// The condition in the SQL of a real catalog, with its values bound: quotes in a word are
// text, and the word modes select what they say.
TEST(SearchWords, TheConditionSelectsInACatalog)
{
    // Declared before the database, so the folder is removed after the database object is gone.
    QTemporaryDir dir;
    Database db = TestCatalog::create(dir.filePath(QStringLiteral("words.tnwc")));
    // The order matters: row i gets ID i + 1 and the query sorts by ID, so the results can be
    // compared with names[i] in ascending order.
    const QStringList names = {QStringLiteral("Red Car.jpg"),  QStringLiteral("red bike.png"),
                               QStringLiteral("blue car.jpg"), QStringLiteral("it's red.txt"),
                               QStringLiteral("red"),          QStringLiteral("x') OR 1=1 --")};
    for (int i = 0; i < names.size(); ++i)
        db.execute(QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName) VALUES (?, 1, ?)"),
                   {i + 1, names[i]});

    // Runs one search the way a caller does: the condition text is joined into the statement, the
    // words are bound. The WHERE is written in any case, so the text must hold at least one word.
    const auto select = [&db](const QString& text, bool exact, WordsMode mode) {
        const LikeCondition c = GetLike(text, LikeField::ElementName, exact, mode);
        Statement s = db.prepare(QStringLiteral("SELECT ElementName FROM Elements WHERE ") + c.sql +
                                 QStringLiteral(" ORDER BY ID"));
        s.bindAll(c.values);
        QStringList found;
        while (s.step())
            found << s.columnText(0);
        return found;
    };
    const auto any = WordsMode::AnyOfTheseWords;
    const auto all = WordsMode::AllTheseWords;
    // Both words must occur, which leaves one name. "Red Car.jpg" is found by small letters, so
    // the comparison ignores case.
    EXPECT_EQ(select(QStringLiteral("red car"), false, all), QStringList{QStringLiteral("Red Car.jpg")});
    // One of the two words is enough, which takes in every name but the last, as that one holds
    // neither "red" nor "car".
    EXPECT_EQ(select(QStringLiteral("red car"), false, any),
              (QStringList{names[0], names[1], names[2], names[3], names[4]}));
    EXPECT_EQ(select(QStringLiteral("\"red car\""), false, any), QStringList{QStringLiteral("Red Car.jpg")});
    EXPECT_EQ(select(QStringLiteral("it's"), false, any), QStringList{QStringLiteral("it's red.txt")});
    // Without the added stars the pattern must cover the whole name, so "it's red.txt" and "red
    // bike.png" drop out.
    EXPECT_EQ(select(QStringLiteral("red"), true, any), QStringList{QStringLiteral("red")});
    EXPECT_EQ(select(QStringLiteral("*.jpg"), false, any), (QStringList{names[0], names[2]}));
    // The outer quotes keep the blanks in one word. Joined into the SQL, this word would close the
    // bracket and make the condition true for each row; bound as a value it finds just the row
    // with that name.
    EXPECT_EQ(select(QStringLiteral("\"x') OR 1=1 --\""), true, any), QStringList{names[5]});
}

TEST(FileMasks, LikeFilterMatchesAnyMask)
{
    struct Case {
        const char* masks;
        const char* name;
        bool matches;
    };
    // A mask must cover the whole name, so "*.txt" misses "notes.txt.bak". A "?" takes one
    // character and a "#" one digit. A list such as [bc] takes one of its letters, which is why
    // "a[bc]d.txt" does not match its own text. With no masks at all, nothing matches.
    const Case cases[] = {
        {"*.mp3 *.wav", "Song.MP3", true},
        {"*.mp3 *.wav", "take.wav", true},
        {"*.mp3 *.wav", "song.mp4", false},
        {"*.txt", "notes.txt.bak", false},
        {"\"My Song*\" *.txt", "my song 1.doc", true},
        {"file?.doc", "file1.doc", true},
        {"file?.doc", "file10.doc", false},
        {"track##.cda", "Track01.cda", true},
        {"track##.cda", "TrackA1.cda", false},
        {"a[bc]d.txt", "abd.txt", true},
        {"a[bc]d.txt", "ACD.txt", true},
        {"a[bc]d.txt", "a[bc]d.txt", false},
        {"[!a]*", "b.txt", true},
        {"[!a]*", "A.txt", false},
        {"*.JPG", "photo.jpg", true},
        {"readme", "README", true},
        {"readme", "readme.txt", false},
        {"", "anything", false},
        {"   ", "anything", false},
    };
    for (const Case& c : cases) {
        const QString masks = QString::fromUtf8(c.masks);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(LikeFilter(masks, name), c.matches) << c.masks << " / " << c.name;
        // The same rows go through both forms, the single call and the object built from the masks
        // first, so the two cannot drift apart.
        EXPECT_EQ(LikeMasks(masks).matches(name), c.matches) << c.masks << " / " << c.name;
    }
}

// The arguments come in the opposite order to LikeFilter: here the name is first and the mask
// second. Both are texts, so the compiler would not notice a swap.
TEST(FileMasks, IsLikeTextMatchesOneMaskAndRefusesAnInvalidOne)
{
    EXPECT_TRUE(IsLikeText(QStringLiteral("01 Intro.CDA"), QStringLiteral("*.cda")));
    EXPECT_FALSE(IsLikeText(QStringLiteral("intro.cdax"), QStringLiteral("*.cda")));
    // Case is ignored beyond the ASCII letters too.
    EXPECT_TRUE(IsLikeText(QStringLiteral("Ärger.txt"), QStringLiteral("ä*")));

    // Two ways to be invalid: a list that is not closed, and a range that runs backwards.
    for (const QString& mask : {QStringLiteral("a[bc"), QStringLiteral("[z-a].txt")}) {
        // Clears what the previous pass left behind, so that each error starts from a clean state.
        ErrorHandling::resetState();
        EXPECT_EQ(errorNumber([&] { IsLikeText(QStringLiteral("abc"), mask); }), RunTimeError::InvalidPattern)
            << mask.toStdString();
    }
    // LikeFilter passes the error on, once it reaches the invalid mask.
    ErrorHandling::resetState();
    // "a.doc" fails the first mask, so the matcher goes on to "x[y" and raises.
    EXPECT_EQ(errorNumber([] { LikeFilter(QStringLiteral("*.txt x[y"), QStringLiteral("a.doc")); }),
              RunTimeError::InvalidPattern);
    ErrorHandling::resetState();
    // The same masks raise nothing here: "a.txt" fits the first one and the second is not tried. A
    // successful match therefore does not prove that all masks are valid.
    EXPECT_TRUE(LikeFilter(QStringLiteral("*.txt x[y"), QStringLiteral("a.txt")));
}

TEST(FileMasks, AnInvalidPatternIsRefusedWithAMessageBeforeUse)
{
    // The first invalid word is returned, without its quotes, although "[z-a]" after it is invalid
    // as well.
    EXPECT_EQ(InvalidPatternWord(QStringLiteral("*.mp3 \"my [song\" [z-a]")), QStringLiteral("my [song"));
    // A null text means that nothing is wrong; the check is for null and not just for empty.
    EXPECT_TRUE(InvalidPatternWord(QStringLiteral("*.mp3 a[bc]d [!0-9]*")).isNull());
    EXPECT_TRUE(InvalidPatternWord(QString()).isNull());

    // Has to exist before the checks below, because it records the messages they show.
    ScriptedPrompts prompts;
    EXPECT_TRUE(CheckPatternText(QStringLiteral("*.mp3 *.wav")));
    EXPECT_TRUE(prompts.shown().empty());

    EXPECT_FALSE(CheckPatternText(QStringLiteral("*.mp3 track[1.cda")));
    // Stops the test unless there is exactly one message, as the next lines index the list.
    ASSERT_EQ(prompts.shown().size(), 1u);
    // The message names the offending word on a second line and leaves out the valid "*.mp3".
    EXPECT_EQ(prompts.shown()[0].text, lngInvalidPattern + QStringLiteral("\r\ntrack[1.cda"));
    EXPECT_EQ(prompts.shown()[0].icon, Prompts::Icon::Warning);
}

} // namespace
