// Item keys, size and count texts, Null replacement, path pieces and date texts, character
// by character, in an English locale and in one with a decimal comma.

#include "base/Clock.h"
#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"
#include "core/Common.h"
#include "core/DateTimeTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace Common;

namespace {

// The locales are spelled out, so the expected texts do not depend on the settings of the machine
// that runs the tests.
const QLocale enUS(QLocale::English, QLocale::UnitedStates);
const QLocale deDE(QLocale::German, QLocale::Germany);
const QLocale enGB(QLocale::English, QLocale::UnitedKingdom);

class CommonTexts : public ::testing::Test {
protected:
    // The error state outlives a single test, so it is cleared on both sides: a report left by an
    // earlier test must not be read here, nor one from here later.
    void SetUp() override { ErrorHandling::resetState(); }
    void TearDown() override { ErrorHandling::resetState(); }

    // The number of the error f raises, and the report it leaves; 0 when it raises nothing.
    qint32 errorOf(const std::function<void()>& f)
    {
        // Clears before the call and not after it, so the caller can still read the report of the
        // error that f raised.
        ErrorHandling::resetState();
        try {
            // An exception of any type other than AppError is not caught here and fails the test.
            f();
        } catch (const AppError& e) {
            return e.number();
        }
        return 0;
    }
};

// --- item keys ---

TEST_F(CommonTexts, KeysGiveTheirIds)
{
    using Parser = qint32 (*)(const QString&);
    // The three parsers share one signature, so a function pointer in each row lets one loop run
    // them all.
    struct Case {
        Parser parse;
        const char* key;
        qint32 id;
    };
    // From "ID123P4567" GetID2 takes the 123 before the P and GetIDPATH the 4567 after it. GetID1
    // skips a prefix of two letters, be it ID, FK or CD. Without a P the folder id is 0 and no
    // error, unlike GetID2, which raises for such a key. 2147483647 is the largest id that fits.
    const Case cases[] = {
        {GetID1, "ID0", 0},        {GetID1, "ID1", 1},          {GetID1, "FK301", 301},
        {GetID1, "CD57", 57},      {GetID1, "ID7", 7},          {GetID1, "ID2147483647", 2147483647},
        {GetID2, "ID123P0", 123},  {GetID2, "ID123P4567", 123}, {GetIDPATH, "ID123P4567", 4567},
        {GetIDPATH, "ID123P0", 0}, {GetIDPATH, "ID12", 0},      {GetIDPATH, "id123p4", 0}, // a lower-case p is no P
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.parse(QString::fromLatin1(c.key)), c.id);
    }
}

TEST_F(CommonTexts, BuiltKeysParseBack)
{
    // The literal texts are checked as well as the way back, because builder and parser could
    // change together and still agree with each other.
    EXPECT_EQ(NodeKey(0), QStringLiteral("ID0"));
    EXPECT_EQ(GroupRowKey(7), QStringLiteral("ID7E"));
    EXPECT_EQ(PlaceholderKey(301), QStringLiteral("FK301"));
    EXPECT_EQ(SearchDiskRowKey(57), QStringLiteral("CD57"));
    EXPECT_EQ(FileKey(123, 0), QStringLiteral("ID123P0"));
    // The final E is what marks a group row. A disk key with the same id has none.
    EXPECT_TRUE(IsGroupRowKey(GroupRowKey(7)));
    EXPECT_FALSE(IsGroupRowKey(DiskKey(7)));
    // The E must be cut off first: "ID7E" becomes "ID7" and then 7. Given the whole key, GetID1
    // raises a type mismatch.
    EXPECT_EQ(GetID1(GroupRowKey(7).chopped(1)), 7);
    // The largest ids on both sides of the P show that neither number spills into the other.
    EXPECT_EQ(GetID2(FileKey(2147483647, 2147483647)), 2147483647);
    EXPECT_EQ(GetIDPATH(FileKey(5, 4567)), 4567);
    EXPECT_EQ(GetID1(FolderNodeKey(9)), 9);
    EXPECT_EQ(GetID1(SearchElementRowKey(9)), 9);
    EXPECT_EQ(GetID1(HistoryRowKey(9)), 9);
}

TEST_F(CommonTexts, MalformedKeysRaiseThroughTheErrorContract)
{
    struct Case {
        std::function<qint32()> call;
        const char* what;
        qint32 error;
    };
    // Three kinds of error are kept apart. A key too short for its prefix, or without the P that
    // GetID2 needs, is an invalid call. A missing or unreadable number is a type mismatch. A
    // number of digits alone that passes 2147483647 is an overflow, with 2147483648 as the first
    // such value.
    const Case cases[] = {
        {[] { return GetID1(QStringLiteral("ID7E")); }, "group row with its E", RunTimeError::TypeMismatch},
        {[] { return GetID1(QStringLiteral("ID")); }, "no number", RunTimeError::TypeMismatch},
        {[] { return GetID1(QStringLiteral("ID 7")); }, "blank", RunTimeError::TypeMismatch},
        {[] { return GetID1(QStringLiteral("ID-7")); }, "sign", RunTimeError::TypeMismatch},
        {[] { return GetID1(QStringLiteral("I")); }, "shorter than the prefix", RunTimeError::InvalidCall},
        {[] { return GetID1(QString()); }, "empty", RunTimeError::InvalidCall},
        {[] { return GetID1(QStringLiteral("ID2147483648")); }, "beyond 32 bits", RunTimeError::Overflow},
        {[] { return GetID1(QStringLiteral("ID99999999999999999999999")); }, "far beyond", RunTimeError::Overflow},
        {[] { return GetID2(QStringLiteral("ID12")); }, "no P", RunTimeError::InvalidCall},
        {[] { return GetID2(QStringLiteral("id123p4")); }, "lower-case p", RunTimeError::InvalidCall},
        {[] { return GetID2(QStringLiteral("IDP4")); }, "no element id", RunTimeError::TypeMismatch},
        {[] { return GetID2(QStringLiteral("P4")); }, "P first", RunTimeError::TypeMismatch},
        {[] { return GetIDPATH(QStringLiteral("ID12P")); }, "ends with P", RunTimeError::TypeMismatch},
        {[] { return GetIDPATH(QStringLiteral("ID12Px")); }, "letters after P", RunTimeError::TypeMismatch},
        {[] { return GetIDPATH(QStringLiteral("ID1P9999999999")); }, "folder beyond 32 bits", RunTimeError::Overflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The id is dropped, as the error number is what counts. A call that raised nothing would
        // give 0 and fail the row.
        EXPECT_EQ(errorOf([&] { c.call(); }), c.error);
    }
}

TEST_F(CommonTexts, AKeyErrorNamesTheProcedureAndTheKeyInTheReport)
{
    // Must raise before the report is worth reading, hence the assertion. errorOf leaves the
    // report in place when it returns.
    ASSERT_EQ(errorOf([] { GetID1(QStringLiteral("ID7E")); }), RunTimeError::TypeMismatch);
    const QString report = ErrorHandling::ErrReportText();
    // The call stack line carries the argument's value in quotes, so a report shows which key was
    // at fault.
    EXPECT_TRUE(report.contains(QStringLiteral("Call Stack: Common.GetID1(Key='ID7E')"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Description: Type mismatch"))) << report.toStdString();
}

// --- size texts ---

struct SizeCase {
    // A double, because the larger rows pass the range of a 32-bit integer.
    double num;
    const char* en;
    const char* de;
};

// Sizes are divided by 1024, but the next unit starts at 1000, so 1000 bytes give 1000 / 1024 =
// 0.976, cut to "0.97 KB".
TEST_F(CommonTexts, RoundExCutsDigitsAndNeverRounds)
{
    // Three digits are shown and the rest is cut. 10239 / 1024 is 9.999 and stays "9.99", 10240
    // gives "10.0", and 123456 / 1024 = 120.56 gives "120". 1023999 is still "999 KB", while one
    // byte more makes 1000 KB and so moves on to "0.97 MB".
    const SizeCase cases[] = {
        {0, "0 bytes", "0 bytes"},
        {1, "1 bytes", "1 bytes"},
        {512, "512 bytes", "512 bytes"},
        {999, "999 bytes", "999 bytes"},
        {1000, "0.97 KB", "0,97 KB"},
        {1023, "0.99 KB", "0,99 KB"},
        {1024, "1.00 KB", "1,00 KB"},
        {1536, "1.50 KB", "1,50 KB"},
        {2047, "1.99 KB", "1,99 KB"},
        {10240, "10.0 KB", "10,0 KB"},
        {10239, "9.99 KB", "9,99 KB"},
        {102399, "99.9 KB", "99,9 KB"},
        {123456, "120 KB", "120 KB"},
        {1023999, "999 KB", "999 KB"},
        {1024000, "0.97 MB", "0,97 MB"},
        {1536000, "1.46 MB", "1,46 MB"},
        {1572864, "1.50 MB", "1,50 MB"},
        {1500000000, "1.39 GB", "1,39 GB"},
        {5368709120.0, "5.00 GB", "5,00 GB"},
        // One byte short of a whole number of gigabytes is still cut, not carried over.
        {2147483647.0, "1.99 GB", "1,99 GB"},
        {1073741823999.0, "999 GB", "999 GB"},
        // No unit above GB: the size stays in whole gigabytes.
        {1073741824000.0, "1000 GB", "1000 GB"},
        {2000398934016.0, "1863 GB", "1863 GB"},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.num);
        EXPECT_EQ(RoundEx(c.num, false, enUS), QString::fromLatin1(c.en));
        EXPECT_EQ(RoundEx(c.num, false, deDE), QString::fromLatin1(c.de));
    }
}

// The flag drops the word for bytes but keeps the blank before it, so a caller that adds its own
// word needs no blank. KB and the larger units are not affected. A fraction below 1000 is shown as
// it is, not cut to whole bytes.
TEST_F(CommonTexts, RoundExWithoutTheBytesWordKeepsTheBlank)
{
    EXPECT_EQ(RoundEx(512, true, enUS), QStringLiteral("512 "));
    EXPECT_EQ(RoundEx(1536, true, enUS), QStringLiteral("1.50 KB"));
    EXPECT_EQ(RoundEx(1.5, false, deDE), QStringLiteral("1,5 bytes"));
}

// Mode 0 gives the bare number, 1 adds the word for bytes, 2 gives whole kilobytes, and the other
// modes tried here, 3 and -1, give an empty text instead of an error.
TEST_F(CommonTexts, SizeCorrectViewModes)
{
    struct Case {
        double size;
        qint16 mode;
        bool noFormat;
        const char* en;
        const char* de;
    };
    // Kilobytes are rounded up, unlike in RoundEx: 1025 / 1024 is just above 1 and becomes "2 KB",
    // and a single byte is already "1 KB", while 0 stays 0. The noFormat flag takes out the group
    // separators but leaves the unit.
    const Case cases[] = {
        {1234, 0, false, "1,234", "1.234"},
        {1234567, 0, false, "1,234,567", "1.234.567"},
        {1234567, 0, true, "1234567", "1234567"},
        {2.5, 0, false, "3", "3"},
        {1536, 1, false, "1,536 bytes", "1.536 bytes"},
        {0, 2, false, "0 KB", "0 KB"},
        {1, 2, false, "1 KB", "1 KB"},
        {1024, 2, false, "1 KB", "1 KB"},
        {1025, 2, false, "2 KB", "2 KB"},
        {1048576000, 2, false, "1,024,000 KB", "1.024.000 KB"},
        {1048576000, 2, true, "1024000 KB", "1024000 KB"},
        {1536, 3, false, "", ""},
        {1536, -1, false, "", ""},
    };
    for (const Case& c : cases) {
        // The size alone would not name the row, since 1536 and 1234567 occur more than once.
        SCOPED_TRACE(testing::Message() << c.size << " mode " << c.mode);
        EXPECT_EQ(SizeCorrectView(c.size, c.mode, c.noFormat, enUS), QString::fromLatin1(c.en));
        EXPECT_EQ(SizeCorrectView(c.size, c.mode, c.noFormat, deDE), QString::fromLatin1(c.de));
    }
}

TEST_F(CommonTexts, NumberTexts)
{
    EXPECT_EQ(plainNumberText(512, enUS), QStringLiteral("512"));
    EXPECT_EQ(plainNumberText(1.5000001, enUS), QStringLiteral("1.5000001"));
    EXPECT_EQ(plainNumberText(1.5000001, deDE), QStringLiteral("1,5000001"));
    // Plain means without group separators, while the fraction is kept in full.
    EXPECT_EQ(plainNumberText(1234567.25, enUS), QStringLiteral("1234567.25"));
    // In doubles this sum is 0.30000000000000004. The text has to hide that last digit and still
    // keep the nine digits of 1234567.25 above.
    EXPECT_EQ(plainNumberText(0.1 + 0.2, enUS), QStringLiteral("0.3"));
    // Grouping is part of the format even where the locale leaves it out by default.
    EXPECT_EQ(groupedNumberText(1234567, QLocale::c()), QStringLiteral("1,234,567"));
}

TEST_F(CommonTexts, SizeTextsUseTheUnitWordsOfTheInterfaceTexts)
{
    // The unit words come from the interface texts, filled by the test runner.
    EXPECT_EQ(RoundEx(3 * 1024.0 * 1024, false, enUS), QStringLiteral("3.00 MB"));
    // Mode 1 takes the same word for bytes as RoundEx does.
    EXPECT_EQ(SizeCorrectView(10, 1, false, enUS), QStringLiteral("10 bytes"));
}

// Infinity and NaN cannot be written as a size, so both functions raise instead of returning some
// text.
TEST_F(CommonTexts, NotANumberIsAnOverflow)
{
    EXPECT_EQ(errorOf([] { RoundEx(std::numeric_limits<double>::infinity()); }), RunTimeError::Overflow);
    EXPECT_EQ(errorOf([] { SizeCorrectView(std::numeric_limits<double>::quiet_NaN(), 0); }), RunTimeError::Overflow);
}

// --- Null replacement ---

TEST_F(CommonTexts, NzReplacesOnlyNull)
{
    // Two forms of Null are replaced: a variant without a type, and one that has a type but no
    // value. A null QString put into a variant is a value and stays.
    EXPECT_EQ(Nz(QVariant(), QStringLiteral("-")), QVariant(QStringLiteral("-")));
    EXPECT_EQ(Nz(QVariant(QMetaType::fromType<QString>()), 0), QVariant(0));
    EXPECT_EQ(Nz(QString(), 7), QVariant(QString())); // an empty text is not Null
    EXPECT_EQ(Nz(42, 0), QVariant(42));
    // The value passes through with its type, so a number does not turn into a text on the way.
    EXPECT_EQ(Nz(42, 0).typeId(), QMetaType::Int);
}

// The cut is at the first carriage return or line feed, whichever comes earlier, and " ..." shows
// that something follows. A text that begins with a break therefore shows nothing but " ...", and
// one without a break is returned unchanged.
TEST_F(CommonTexts, NzMultilineCutsAtTheFirstLineBreakOfAnyKind)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"First line\nsecond\nthird", "First line ..."}, // typed here (a line feed)
        {"First line\r\nsecond", "First line ..."},      // older catalogs
        {"First line\rsecond\rthird", "First line ..."},
        {"a\n\rb", "a ..."},
        {"\nb", " ..."},
        {"\rb", " ..."},
        {"one line", "one line"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NzMultiline(QString::fromUtf8(c.text), QString()), QVariant(QString::fromUtf8(c.shown)));
    }
    // Null is replaced before any cutting takes place, and the replacement gets no dots.
    EXPECT_EQ(NzMultiline(QVariant(), QStringLiteral("none")), QVariant(QStringLiteral("none")));
}

// --- path pieces ---

TEST_F(CommonTexts, PathPieces)
{
    struct Case {
        const char* path;
        const char* point;
        const char* spliting;
        const char* spliting2;
    };
    // The split is at the last delimiter, so "archive.tar.gz" gives "gz". Spliting puts a point
    // before the piece whatever the delimiter was, hence ".a.txt" for a path split at "/". It also
    // tells "song." from "README", with "." against an empty text, where Spliting2 gives an empty
    // text for both.
    const Case cases[] = {
        {"archive.tar.gz", ".", ".gz", "gz"},
        {"README", ".", "", ""},
        {"", ".", "", ""},
        {"song.", ".", ".", ""},
        {"/home/u/Music/", "/", ".", ""},
        {"/home/u/a.txt", "/", ".a.txt", "a.txt"},
        {"a--b--c", "--", ".c", "c"},
        {"File.TXT", "t", "", ""}, // case-sensitive
        {"a.b", "", "", ""},       // no delimiter: nothing to split at
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        const QString point = QString::fromUtf8(c.point);
        SCOPED_TRACE(testing::Message() << c.path << " at " << c.point);
        EXPECT_EQ(Spliting(path, point), QString::fromUtf8(c.spliting));
        EXPECT_EQ(Spliting2(path, point), QString::fromUtf8(c.spliting2));
        // Has no column of its own, because it must agree with Spliting2 for each row.
        EXPECT_EQ(SplitingFolder(path, point), QString::fromUtf8(c.spliting2));
    }
}

TEST_F(CommonTexts, ParentFolders)
{
    // What follows the last slash is cut off along with the slash, so "/home/u/" loses just its
    // slash and is not taken one level higher. The root keeps its slash, since an empty text
    // already means that there is no parent in the path.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/File.txt", "/home/u"}, {"/home/u/", "/home/u"}, {"/File.txt", "/"}, {"/", "/"},
        {"dir/File.txt", "dir"},         {"File.txt", ""},        {"", ""},
    };
    for (const auto& [path, parent] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(SplitingParentFolder(QString::fromUtf8(path)), QString::fromUtf8(parent));
    }
}

// --- dates ---

TEST_F(CommonTexts, ListDatesInTheUsersFormatWithAFourDigitYear)
{
    // The 30 seconds are there to show that they do not appear in any of the texts.
    const QDateTime t(QDate(2009, 6, 15), QTime(15, 45, 30));
    EXPECT_EQ(TimeCorrectView(t, enUS), QStringLiteral("6/15/2009 3:45 PM"));
    EXPECT_EQ(TimeCorrectView(t, deDE), QStringLiteral("15.06.2009 15:45"));
    EXPECT_EQ(TimeCorrectView(t, enGB), QStringLiteral("15/06/2009 15:45"));
    EXPECT_EQ(TimeCorrectView(t, QLocale::c()), QStringLiteral("15 Jun 2009 15:45"));
    // The text reads back as the same minute, also for dates of the last century.
    for (const QDateTime& d : {t, QDateTime(QDate(1987, 1, 2), QTime(9, 5)), QDateTime(QDate(2024, 2, 29), QTime())}) {
        for (const QLocale& l : {enUS, deDE, enGB, QLocale::c()}) {
            // Reading uses the format from listDateTimeFormat, so this fails as soon as that
            // format and the text of TimeCorrectView part ways. With a two-digit year, 1987 could
            // not be told from 2087.
            const QDateTime back = l.toDateTime(TimeCorrectView(d, l), listDateTimeFormat(l));
            // The seconds are not in the text, so the expected value is built from hour and minute
            // alone.
            EXPECT_EQ(back, QDateTime(d.date(), QTime(d.time().hour(), d.time().minute())));
        }
    }
}

// A date as it is typed into a date field: the parts in the order of the locale's short
// format, any separators, a two-digit year within the eighty years before this one and the
// nineteen after it.
TEST_F(CommonTexts, TypedDatesReadInTheOrderOfTheUsersFormat)
{
    // Two-digit years depend on today's date, so the year is held at 2026. That puts the window at
    // 1946 to 2045, and the rows test both ends: "3.2.45" is 2045 and "3.2.46" is 1946.
    Clock::setFixed(QDateTime(QDate(2026, 12, 24), QTime(12, 0)));
    // Parts are not swapped to make a date fit: "12/31/2024" is refused in the British order,
    // "31/12/2024" in the American one. The C locale reads the day first, so "3/7/24" is 3 July
    // there. Month names are accepted too, and a year has two or four digits, so "3.7.202" is
    // refused.
    const struct {
        // A reference is enough here: the temporaries from QLocale::c() are bound in the braces of
        // the array and live as long as it does.
        const QLocale& locale;
        const char* typed;
        QDate date; // invalid: not read
    } cases[] = {
        {deDE, "01.01.2024", QDate(2024, 1, 1)},
        {deDE, "03.02.1975", QDate(1975, 2, 3)},
        {deDE, "03.02.75", QDate(1975, 2, 3)},
        {deDE, "3.2.24", QDate(2024, 2, 3)},
        {deDE, "3.2.45", QDate(2045, 2, 3)},
        {deDE, "3.2.46", QDate(1946, 2, 3)},
        {deDE, " 3. 2. 2024 ", QDate(2024, 2, 3)},
        {deDE, "29.02.2024", QDate(2024, 2, 29)},
        {deDE, "29.02.2023", {}},
        {deDE, "31.02.2024", {}},
        {deDE, "1.13.2024", {}},
        {deDE, "3.7.", {}},
        {deDE, "3.7.2", {}},
        {deDE, "3.7.202", {}},
        {deDE, "3.7.20245", {}},
        {deDE, "03.02.2024.1", {}},
        {deDE, "", {}},
        {deDE, "3. Juli 2024", QDate(2024, 7, 3)},
        {deDE, "3 Mär 24", QDate(2024, 3, 3)},
        {enGB, "3/7/24", QDate(2024, 7, 3)},
        {enGB, "03/07/1975", QDate(1975, 7, 3)},
        {enGB, "12/31/2024", {}},
        {enUS, "3/7/24", QDate(2024, 3, 7)},
        {enUS, "12/31/75", QDate(1975, 12, 31)},
        {enUS, "31/12/2024", {}},
        {enUS, "Mar 7, 2024", QDate(2024, 3, 7)},
        {QLocale::c(), "3 Jul 2024", QDate(2024, 7, 3)},
        {QLocale::c(), "3 jul 24", QDate(2024, 7, 3)},
        {QLocale::c(), "3 July 1975", QDate(1975, 7, 3)},
        {QLocale::c(), "3/7/24", QDate(2024, 7, 3)},
        {QLocale::c(), "3 Jux 2024", {}},
        {QLocale::c(), "Jul 3 2024", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.typed);
        const std::optional<QDate> read = DateTimeTexts::readShortDate(QString::fromUtf8(c.typed), c.locale);
        EXPECT_EQ(read.value_or(QDate()), c.date);
        // Tells an empty optional from an optional that holds an invalid date, which the line
        // above would let pass.
        EXPECT_EQ(read.has_value(), c.date.isValid());
    }
    // Each date reads back from the text the field shows for it.
    for (const QLocale& l : {enUS, deDE, enGB, QLocale::c()}) {
        // 1900 and 2099 lie outside the window for two-digit years, so they read back correctly
        // only if the field shows all four digits.
        for (const QDate& d : {QDate(1975, 2, 3), QDate(2024, 12, 31), QDate(2099, 1, 1), QDate(1900, 6, 5)})
            EXPECT_EQ(DateTimeTexts::readShortDate(l.toString(d, DateTimeTexts::shortDateFormat(l)), l), d);
    }
    // The fixed time is not tied to this test's scope, so it is taken out again here. The checks
    // above are non-fatal, so a failed one does not skip this line.
    Clock::setFixed(QDateTime());
}

TEST_F(CommonTexts, LocaleTimeAndLongDate)
{
    const QDateTime t(QDate(2009, 6, 15), QTime(15, 45, 30));
    EXPECT_EQ(DateTimeTexts::FormatTime(t, enUS), QStringLiteral("3:45 PM"));
    EXPECT_EQ(DateTimeTexts::FormatTime(t, deDE), QStringLiteral("15:45"));
    // The long form brings in the weekday and the month name, both in the language of the locale,
    // and leaves out the time.
    EXPECT_EQ(DateTimeTexts::FormatDate(t, enUS), QStringLiteral("Monday, June 15, 2009"));
    EXPECT_EQ(DateTimeTexts::FormatDate(t, deDE), QStringLiteral("Montag, 15. Juni 2009"));
}

TEST_F(CommonTexts, TimesShowNoSecondsUnderTheCLocales)
{
    // The tests run under LC_ALL=C.UTF-8, so the system locale is the C locale, whose own
    // time format has seconds.
    ASSERT_EQ(QLocale::system().timeFormat(QLocale::ShortFormat), QStringLiteral("HH:mm:ss"));
    const QDateTime t(QDate(2009, 6, 15), QTime(15, 45, 30));
    for (const QLocale& l : {QLocale::system(), QLocale::c()}) {
        EXPECT_EQ(DateTimeTexts::FormatTime(t, l), QStringLiteral("15:45"));
        EXPECT_TRUE(TimeCorrectView(t, l).endsWith(QStringLiteral(" 15:45"))) << TimeCorrectView(t, l).toStdString();
        // The shortened time must be missing from the format as well, or the text could not be
        // read back.
        EXPECT_EQ(l.toDateTime(TimeCorrectView(t, l), listDateTimeFormat(l)), QDateTime(t.date(), QTime(15, 45)));
    }
    // Without a locale argument the result must be the same as for the system locale in the loop
    // above.
    EXPECT_EQ(DateTimeTexts::FormatTime(t), QStringLiteral("15:45"));
}

TEST_F(CommonTexts, AnInvalidDateIsAnInvalidArgument)
{
    EXPECT_EQ(errorOf([] { DateTimeTexts::FormatTime(QDateTime()); }), RunTimeError::InvalidCall);
    EXPECT_EQ(errorOf([] { DateTimeTexts::FormatDate(QDateTime()); }), RunTimeError::InvalidCall);
    EXPECT_EQ(errorOf([] { TimeCorrectView(QDateTime()); }), RunTimeError::InvalidCall);
    // errorOf clears the state at each call, so the report belongs to the last of the three. The
    // TimeCorrectView line must stay last for this check to hold.
    EXPECT_TRUE(ErrorHandling::ErrReportText().contains(QStringLiteral("Call Stack: Common.TimeCorrectView(")));
}

} // namespace
