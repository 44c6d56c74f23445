// The sort texts: value parts, the five rules, the rule chosen by a column's key, the calling
// contract and the comparison of sort texts.

#include "lists/ListSort.h"
#include "lists/Lists.h"
#include "lists/SortableCellText.h"

#include <QDateTime>

#include <cmath>

#include <gtest/gtest.h>

namespace {

using namespace SortableCellText;

// Checks how a cell becomes the text its list is sorted by, and how such texts are ordered. A
// reader turns the cell into a Value: a part stands between tag and name, a blank leaves nothing
// there, and a raw text replaces the whole sort text. The rule functions choose the rule from a
// column's key, and ListSort orders the finished texts and works out the next column and
// direction. The tests share nothing but two locales, whose group and decimal signs are swapped.
const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale de(QLocale::German, QLocale::Germany);

QString zeros(int n)
{
    return QString(n, u'0');
}

TEST(SortableCellText, TheNumberMaskHasThirtyDigitsOnEachSide)
{
    // The digits of 12 use two of the thirty integer places, so 28 zeros precede them; 2.5
    // likewise uses one decimal place and leaves 29 zeros behind it.
    EXPECT_EQ(numberMask(12, us), zeros(28) + QStringLiteral("12.") + zeros(30));
    EXPECT_EQ(numberMask(12, de), zeros(28) + QStringLiteral("12,") + zeros(30));
    EXPECT_EQ(numberMask(0, us), zeros(30) + u'.' + zeros(30));
    EXPECT_EQ(numberMask(2.5, us), zeros(29) + QStringLiteral("2.5") + zeros(29));
    // More than thirty integer digits are kept.
    EXPECT_EQ(numberMask(std::ldexp(1.0, 110), us).left(35), QStringLiteral("1298074214633706907132624082305024."));
    // Masks of numbers compare as the numbers do.
    EXPECT_LT(numberMask(9, us), numberMask(10, us));
    EXPECT_LT(numberMask(1536000, us), numberMask(1536001, us));
}

TEST(SortableCellText, DisplayTextsAreReadInTheUsersLocale)
{
    EXPECT_EQ(readNumber(QStringLiteral("10,000"), us), 10000);
    EXPECT_EQ(readNumber(QStringLiteral("1.536.000"), de), 1536000);
    EXPECT_EQ(readNumber(QStringLiteral(" 7 "), us), 7);
    EXPECT_FALSE(readNumber(QStringLiteral("N/A"), us));
    EXPECT_FALSE(readNumber(QString(), us));

    // Year first and hours to 24, so 3:45 PM becomes 1545 and comparing the digits compares the
    // times, whatever the locale's own order of day and month.
    EXPECT_EQ(dateValue(QStringLiteral("6/15/2009 3:45 PM"), false, us), Value::part("20090615154500"));
    EXPECT_EQ(dateValue(QStringLiteral("15.06.2009 15:45"), false, de), Value::part("20090615154500"));
    // The value behind a date cell gives the same part: the list shows no seconds.
    EXPECT_EQ(dateValue(QDateTime(QDate(2009, 6, 15), QTime(15, 45, 59)), us), Value::part("20090615154500"));
    EXPECT_EQ(dateValue(QStringLiteral("someday"), false, us), Value::raw("someday"));
    // With the blank test on, a lone space gives a blank; with it off, as in the next line, the
    // empty text comes back raw.
    EXPECT_EQ(dateValue(QStringLiteral(" "), true, us), Value::blank());
    EXPECT_EQ(dateValue(QString(), false, us), Value::raw(QString()));
}

TEST(SortableCellText, TheSizeRuleReadsTheKilobytesShown)
{
    // A number must stand before KB, otherwise the text stays raw. With audio set the cell holds a
    // playing time, which gets an a in front; letters sort after digits, so ascending order puts
    // playing times behind the sizes.
    const struct {
        const char* text;
        bool audio;
        Value value;
    } cases[] = {
        {"512 KB", false, Value::part(numberMask(512, us))},
        {"1,536,000 KB", false, Value::part(numberMask(1536000, us))},
        {" ", false, Value::blank()},
        {"0:04:05", true, Value::part("a0:04:05")},
        {" ", true, Value::blank()},
        {"N/A", false, Value::raw("N/A")},
        {"KB", false, Value::raw("KB")},
        {"many KB", false, Value::raw("many KB")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizeValue(QString::fromLatin1(c.text), c.audio, true, us), c.value) << c.text;
    // Bytes are rounded up to whole kilobytes: 1025 is one byte more than 1 KB and sorts as 2,
    // while 0 stays 0.
    EXPECT_EQ(kilobyteValue(1025, us), Value::part(numberMask(2, us)));
    EXPECT_EQ(kilobyteValue(0, us), Value::part(numberMask(0, us)));
}

TEST(SortableCellText, NumbersWithAndWithoutTheBlankTest)
{
    EXPECT_EQ(numberValue(QStringLiteral(" "), true, us), Value::blank());
    EXPECT_EQ(numberValue(QStringLiteral("9"), true, us), Value::part(numberMask(9, us)));
    // Without the blank test a space is merely a text that is no number, so it would replace tag
    // and name as well.
    EXPECT_EQ(numberValue(QStringLiteral(" "), false, us), Value::raw(" "));
    // The search results pass a blank through as it is, between tag and name.
    EXPECT_EQ(numberValueOrText(QStringLiteral(" "), us), Value::part(" "));
    EXPECT_EQ(numberValueOrText(QStringLiteral("10"), us), Value::part(numberMask(10, us)));
}

TEST(SortableCellText, TheRulesAssembleTagValueAndName)
{
    EXPECT_EQ(assemble("b", Value::part("007"), "Disk"), QStringLiteral("b007Disk"));
    EXPECT_EQ(assemble("b", Value::blank(), "Disk"), QStringLiteral("bDisk"));
    EXPECT_EQ(assemble("b", Value::raw("N/A"), "Disk"), QStringLiteral("N/A"));
    EXPECT_EQ(nameRule("1", "Music"), QStringLiteral("1Music"));
    // Padding to four characters keeps the name out of the comparison of the texts. Unpadded, 2abZ
    // would sort after 2abcdA because Z follows c; padded, the blank after ab decides first and ab
    // comes before abcd.
    EXPECT_EQ(textRule("2", "ab", 4, "Z"), QStringLiteral("2ab  Z"));
    EXPECT_EQ(textRule("2", "abcd", 4, "A"), QStringLiteral("2abcdA"));
}

TEST(SortableCellText, EachEngineChoosesItsRuleByTheColumnsKey)
{
    EXPECT_EQ(fileListRule("Name"), Rule::Name);
    EXPECT_EQ(fileListRule("size"), Rule::Size);
    EXPECT_EQ(fileListRule("Date"), Rule::Date);
    EXPECT_EQ(fileListRule("Track"), Rule::Number);
    EXPECT_EQ(fileListRule("Type"), Rule::Text);
    EXPECT_EQ(diskListRule("DateScan", false), Rule::Date);
    EXPECT_EQ(diskListRule("FreeSpace", false), Rule::Size);
    EXPECT_EQ(diskListRule("Number", false), Rule::Number);
    EXPECT_EQ(diskListRule("Disk", false), Rule::Name);
    // The same keys that give Name and Text with false give None once the second argument is true.
    EXPECT_EQ(diskListRule("Disk", true), Rule::None);
    EXPECT_EQ(diskListRule("Label", true), Rule::None);
    EXPECT_EQ(diskListRule("Label", false), Rule::Text);
    EXPECT_EQ(searchListRule("Number"), Rule::Number);
    EXPECT_EQ(searchListRule("Name"), Rule::Name);
    EXPECT_EQ(searchListRule("Disk"), Rule::Text);
}

TEST(ListSort, ANewColumnSortsAscendingAndTheSameOneFlips)
{
    using ListSort::next;
    // A State is the column followed by the order, 0 ascending and 1 descending.
    EXPECT_EQ(next({6, 0}, 1), (ListSort::State{1, 0}));
    EXPECT_EQ(next({6, 1}, 1), (ListSort::State{1, 0}));
    EXPECT_EQ(next({1, 0}, 1), (ListSort::State{1, 1}));
    EXPECT_EQ(next({1, 1}, 1), (ListSort::State{1, 0}));
    // Orders other than 0 and 1 are accepted too: 2 here and -1 below both flip to 0, ascending.
    EXPECT_EQ(next({1, 2}, 1), (ListSort::State{1, 0}));
    EXPECT_EQ(ListSort::opposite(0), 1);
    EXPECT_EQ(ListSort::opposite(-1), 0);
}

TEST(ListSort, SortTextsCompareCaseInsensitivelyWithBlanksAndDigitsFirst)
{
    for (const QLocale& locale : {QLocale::c(), us, de}) {
        const std::vector<QString> texts{"b", "B2", "a b", "ab", "-x", " z", "10", "9", "Zebra", "apple"};
        // The result holds indexes into texts, not the texts themselves, so the loop below looks
        // each one up.
        const std::vector<int> order = ListSort::order(texts, false, locale);
        QStringList sorted;
        for (int i : order)
            sorted << texts[size_t(i)];
        // The blank first, then punctuation, then digits (one by one), then letters in any case.
        EXPECT_EQ(sorted.indexOf(" z"), 0) << locale.name().toStdString();
        EXPECT_LT(sorted.indexOf("-x"), sorted.indexOf("10"));
        // The first digits decide, 1 before 9, which is why numbers need a mask of fixed width
        // before they are sorted as text.
        EXPECT_LT(sorted.indexOf("10"), sorted.indexOf("9"));
        EXPECT_LT(sorted.indexOf("9"), sorted.indexOf("a b"));
        EXPECT_LT(sorted.indexOf("a b"), sorted.indexOf("ab"));
        EXPECT_LT(sorted.indexOf("apple"), sorted.indexOf("b"));
        EXPECT_LT(sorted.indexOf("b"), sorted.indexOf("B2"));
        EXPECT_LT(sorted.indexOf("B2"), sorted.indexOf("Zebra"));
        // Descending reverses the whole order.
        std::vector<int> reversed = ListSort::order(texts, true, locale);
        // An exact mirror image can be expected because no two of these ten texts are equal, so no
        // tie has to be settled.
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(reversed, order);
    }
    // Equal texts keep their order.
    EXPECT_EQ(ListSort::order({"x", "X", "x"}, false, us), (std::vector<int>{0, 1, 2}));
}

TEST(TintColor, TheSortColumnIsAShadeOfTheWindowColour)
{
    // Middle colours become about a tenth lighter, 200 turning into 220, and 241 stops at 255.
    // White and black would not change that way, so they go to 247 and 128 instead.
    const struct {
        QColor in, out;
    } cases[] = {
        {QColor(255, 255, 255), QColor(247, 247, 247)}, {QColor(0, 0, 0), QColor(128, 128, 128)},
        {QColor(241, 241, 240), QColor(255, 255, 255)}, {QColor(212, 208, 200), QColor(233, 228, 220)},
        {QColor(231, 9, 19), QColor(254, 9, 20)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lists::TintColor(c.in), c.out) << c.in.name().toStdString();
}

} // namespace
