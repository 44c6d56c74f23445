// The settings store: the three operations on a real INI file, nested and slashed section
// names, numbered lists, the conversions of stored texts and a store that cannot be written.

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"
#include "base/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using SettingsStore::Setting;

// GoogleTest builds a fresh fixture object for each test, so a test starts with a new folder and
// no INI file. The store's path and the error state lie outside the fixture, which is why they are
// set before a test and put back after it.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against an
        // unusable folder. TearDown still runs.
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("settings.ini"));
        SettingsStore::setFilePath(file);
        ErrorHandling::resetState();
    }
    void TearDown() override
    {
        // An empty path selects the default file again. This happens before the members are
        // destroyed, so the store no longer points into the temporary folder when that is deleted.
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }

    // The file as QSettings itself sees it.
    QVariant raw(const QString& key) const { return QSettings(file, QSettings::IniFormat).value(key); }

    // Reads the bytes past QSettings, which would hide how names are spelled in the file. A file
    // that cannot be opened gives an empty array, so a check that some text is absent needs a
    // check beside it that other text is present.
    QByteArray fileText() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Replaces the whole file without going through the store. The helper returns void because
    // ASSERT_TRUE may only be used in such functions, and the QFile destructor flushes and closes
    // the file before the caller goes on.
    void writeFile(const QByteArray& content)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // Owns the folder: its destructor deletes the folder with everything the test left in it.
    QTemporaryDir dir;
    QString file;
};

TEST_F(SettingsStoreTest, ReadsWhatWasWrittenAndTheDefaultForWhatIsMissing)
{
    SettingsStore::write(QStringLiteral("Main"), QStringLiteral("AddMode"), QStringLiteral("Scan"));
    EXPECT_EQ(SettingsStore::read(QStringLiteral("Main"), QStringLiteral("AddMode"), QStringLiteral("x")),
              QStringLiteral("Scan"));
    EXPECT_EQ(SettingsStore::read(QStringLiteral("Main"), QStringLiteral("SXpc1"), QStringLiteral("35")),
              QStringLiteral("35"));
    // Without a third argument the default is an empty text. A null and an empty QString compare
    // equal, so this check does not tell them apart.
    EXPECT_EQ(SettingsStore::read(QStringLiteral("NoSuchSection"), QStringLiteral("k")), QString());
    // A stored empty text is present: it is not replaced by the default.
    SettingsStore::write(QStringLiteral("Main"), QStringLiteral("Empty"), QString());
    // The non-empty default makes the difference visible: with an empty one, a lost key and a
    // stored empty text would both pass.
    EXPECT_EQ(SettingsStore::read(QStringLiteral("Main"), QStringLiteral("Empty"), QStringLiteral("d")), QString());
    // Texts that mean something to the INI format come back unchanged.
    for (const QString& v : {QStringLiteral("a,b"), QStringLiteral("@Variant(x)"), QStringLiteral(" lead "),
                             QStringLiteral("\"q\""), QStringLiteral(";c"), QStringLiteral("a\\b"),
                             QStringLiteral("l1\r\nl2"), QStringLiteral("1,5"), QStringLiteral("ünï")}) {
        // Raw in an INI file, QSettings would split "a,b" into a list, take a leading "@" as the
        // mark of an encoded type and drop the outer spaces of " lead ". The same key is reused,
        // so each pass also replaces the value before it.
        SettingsStore::write(QStringLiteral("Texts"), QStringLiteral("v"), v);
        EXPECT_EQ(SettingsStore::read(QStringLiteral("Texts"), QStringLiteral("v")), v);
    }
}

TEST_F(SettingsStoreTest, SectionNamesNestWithoutEscapesInTheFile)
{
    // A backslash and a slash both separate nested sections. This name is written with a backslash
    // and looked up below with slashes, and both must reach the same key.
    SettingsStore::write(QStringLiteral("ColumnHeaders11new\\Other"), QStringLiteral("SortKey"), QStringLiteral("3"));
    SettingsStore::write(QStringLiteral("ColumnHeaders11new\\2"), QStringLiteral("Width"), QStringLiteral("1440"));
    SettingsStore::write(QStringLiteral("ScanOptions"), QStringLiteral("Presets"), QStringLiteral("1"));
    SettingsStore::write(QStringLiteral("ScanOptions/IncludeFiles"), QStringLiteral("0"), QStringLiteral("*.mp3"));

    EXPECT_EQ(raw(QStringLiteral("ColumnHeaders11new/Other/SortKey")), QVariant(QStringLiteral("3")));
    EXPECT_EQ(raw(QStringLiteral("ColumnHeaders11new/2/Width")), QVariant(QStringLiteral("1440")));
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ScanOptions"), QStringLiteral("Presets")), QStringLiteral("1"));
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ScanOptions/IncludeFiles"), QStringLiteral("0")),
              QStringLiteral("*.mp3"));
    // "ScanOptions/IncludeFiles" is a section of its own: ScanOptions holds none of its keys.
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ScanOptions"), QStringLiteral("0"), QStringLiteral("none")),
              QStringLiteral("none"));
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("ScanOptions"));
    // childKeys lists only the keys directly in the group. Entry 0 of IncludeFiles belongs to a
    // child group and must not show up here.
    EXPECT_EQ(s.childKeys(), QStringList{QStringLiteral("Presets")});
    s.endGroup();

    // The file reads as a person would write it: no section name carries an escape.
    const QByteArray text = fileText();
    // QSettings escapes special characters in names with "%". None of the values written above
    // contains that character, so a single one anywhere would mean an escaped name.
    EXPECT_FALSE(text.contains('%')) << text.constData();
    EXPECT_TRUE(text.contains("[ScanOptions]")) << text.constData();
    // The INI format has one level of sections: the first part of the path becomes the bracketed
    // section and the rest moves into the key, joined by a backslash.
    EXPECT_TRUE(text.contains("IncludeFiles\\0=*.mp3")) << text.constData();
    EXPECT_TRUE(text.contains("[ColumnHeaders11new]")) << text.constData();
    EXPECT_TRUE(text.contains("Other\\SortKey=3")) << text.constData();
}

TEST_F(SettingsStoreTest, SettingsOfEarlierVersionsMoveToTheirSectionNamesKeepingEveryValue)
{
    // As an earlier version left the file: a "/" in a section name escaped twice, beside
    // sections that were written as they are read now.
    writeFile("[ScanOptions]\n"
              "Presets=3\n"
              "Subfolders=1\n"
              "\n"
              "[ScanOptions%252FIncludeFiles]\n"
              "0=*.mp3\n"
              "1=*.flac\n"
              "\n"
              "[ScanOptions%252FExcludeFiles]\n"
              "0=*.tmp\n"
              "\n"
              "[ColumnHeaders12]\n"
              "3\\Width=1200\n"
              "Other\\SortKey=2\n"
              "\n"
              "[Recent]\n"
              "1=/home/u/50%.tnwc\n");

    // "%252F" takes two rounds of decoding: "%25" becomes "%", which leaves "%2F", and that
    // becomes "/". The old section thus ends up as ScanOptions/IncludeFiles, a group nested in the
    // existing ScanOptions.
    SettingsStore::upgradeSectionNames();

    EXPECT_EQ(SettingsStore::readList(QStringLiteral("ScanOptions/IncludeFiles"), 0, 15),
              (QStringList{QStringLiteral("*.mp3"), QStringLiteral("*.flac")}));
    EXPECT_EQ(SettingsStore::readList(QStringLiteral("ScanOptions/ExcludeFiles"), 0, 15),
              QStringList{QStringLiteral("*.tmp")});
    // The target group already holds keys of its own, and moving the nested lists into it must not
    // drop them.
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ScanOptions"), QStringLiteral("Presets")), QStringLiteral("3"));
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ScanOptions"), QStringLiteral("Subfolders")), QStringLiteral("1"));
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ColumnHeaders12\\3"), QStringLiteral("Width")),
              QStringLiteral("1200"));
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ColumnHeaders12\\Other"), QStringLiteral("SortKey")),
              QStringLiteral("2"));
    // A "%" in a value is the value's own.
    EXPECT_EQ(SettingsStore::read(QStringLiteral("Recent"), QStringLiteral("1")), QStringLiteral("/home/u/50%.tnwc"));
    const QByteArray text = fileText();
    // The recent file's name keeps its "%", but there it is followed by a dot, so "%25" can only
    // match a section name that was left behind.
    EXPECT_FALSE(text.contains("%25")) << text.constData();
    EXPECT_TRUE(text.contains("IncludeFiles\\1=*.flac")) << text.constData();

    // A second start finds nothing to move and leaves the file as it is.
    SettingsStore::upgradeSectionNames();
    // The upgrade has to be repeatable, so the bytes are compared and not just the values: a
    // rewrite that only reordered the file would fail too.
    EXPECT_EQ(fileText(), text);
}

TEST_F(SettingsStoreTest, AValueUnderTheEarlierNameWinsOverOneUnderTheCurrentName)
{
    // An earlier version that ran after this one wrote the newer mask list.
    writeFile("[ScanOptions]\n"
              "IncludeFiles\\0=*.old\n"
              "\n"
              "[ScanOptions%252FIncludeFiles]\n"
              "0=*.newer\n");
    // Both sections lead to key 0 of ScanOptions/IncludeFiles, so the move meets a value that is
    // already there and must overwrite "*.old" instead of keeping it.
    SettingsStore::upgradeSectionNames();
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ScanOptions/IncludeFiles"), QStringLiteral("0")),
              QStringLiteral("*.newer"));
}

TEST_F(SettingsStoreTest, RemoveDeletesOneKeyOnly)
{
    SettingsStore::write(QStringLiteral("Recent"), QStringLiteral("1"), QStringLiteral("/a.tnwc"));
    SettingsStore::write(QStringLiteral("Recent"), QStringLiteral("2"), QStringLiteral("/b.tnwc"));
    SettingsStore::remove(QStringLiteral("Recent"), QStringLiteral("2"));
    SettingsStore::remove(QStringLiteral("Recent"), QStringLiteral("7")); // missing: no error
    EXPECT_EQ(SettingsStore::read(QStringLiteral("Recent"), QStringLiteral("1")), QStringLiteral("/a.tnwc"));
    EXPECT_EQ(SettingsStore::read(QStringLiteral("Recent"), QStringLiteral("2"), QStringLiteral("gone")),
              QStringLiteral("gone"));

    // A key that shares its name with a nested section leaves the section alone.
    SettingsStore::write(QStringLiteral("ColumnHeaders12"), QStringLiteral("1"), QStringLiteral("key"));
    SettingsStore::write(QStringLiteral("ColumnHeaders12\\1"), QStringLiteral("Width"), QStringLiteral("900"));
    // In the file, "1" and "1\Width" are neighbours in [ColumnHeaders12]. QSettings::remove also
    // deletes everything below the name it is given, so a plain call for "ColumnHeaders12/1" would
    // take the width along.
    SettingsStore::remove(QStringLiteral("ColumnHeaders12"), QStringLiteral("1"));
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ColumnHeaders12"), QStringLiteral("1"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ColumnHeaders12\\1"), QStringLiteral("Width")),
              QStringLiteral("900"));
}

TEST_F(SettingsStoreTest, NumberedListsStopAtTheFirstEmptyKeyOrTheLimit)
{
    for (int i = 1; i <= 5; ++i)
        SettingsStore::write(QStringLiteral("SearchName"), QString::number(i), QStringLiteral("t%1").arg(i));
    // Blanks an entry in the middle, so that key 3 is present but empty while 4 and 5 still hold
    // texts.
    SettingsStore::write(QStringLiteral("SearchName"), QStringLiteral("3"), QString());
    SettingsStore::write(QStringLiteral("SearchName"), QStringLiteral("0"), QStringLiteral("t0"));

    // Reading starts at key 1 and ends at the empty key 3, so t4 and t5 are not reached even
    // though the limit of 20 would allow them.
    EXPECT_EQ(SettingsStore::readList(QStringLiteral("SearchName"), 1, 20),
              (QStringList{QStringLiteral("t1"), QStringLiteral("t2")}));
    // The last argument is a count, not a final index: two entries from 0 are keys 0 and 1, and t2
    // is left out although key 2 is filled.
    EXPECT_EQ(SettingsStore::readList(QStringLiteral("SearchName"), 0, 2),
              (QStringList{QStringLiteral("t0"), QStringLiteral("t1")}));
    // Starting beyond the gap works. Here the missing key 6 ends the list, just as an empty one
    // does.
    EXPECT_EQ(SettingsStore::readList(QStringLiteral("SearchName"), 4, 20),
              (QStringList{QStringLiteral("t4"), QStringLiteral("t5")}));
    EXPECT_TRUE(SettingsStore::readList(QStringLiteral("Missing"), 1, 20).isEmpty());
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenRaisesAnAccessError)
{
    // A regular file where the store's folder should be: the folder can never be made.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("blocker/settings.ini")));
    try {
        SettingsStore::write(QStringLiteral("Main"), QStringLiteral("AddMode"), QStringLiteral("Scan"));
        // Reached only if the write did not throw. FAIL returns from the test at once, so the read
        // below is then not tried.
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), RunTimeError::PathFileAccess);
    }
    // Reading it is no error: everything takes its default.
    EXPECT_EQ(SettingsStore::read(QStringLiteral("Main"), QStringLiteral("AddMode"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(SettingsStoreTest, ABatchWritesTheFileWhenItCommits)
{
    {
        // Covers writes, a removal and a nested batch in one commit. The loop stores widths 100,
        // 200 and 300, and the second is removed again before anything is committed.
        SettingsStore::Batch batch;
        for (int i = 1; i <= 3; ++i)
            SettingsStore::write(QStringLiteral("ColumnHeaders81\\%1").arg(i), QStringLiteral("Width"),
                                 QString::number(i * 100));
        SettingsStore::remove(QStringLiteral("ColumnHeaders81\\2"), QStringLiteral("Width"));
        // Inside an open batch a read must already see the batch's own changes, before the commit.
        EXPECT_EQ(SettingsStore::read(QStringLiteral("ColumnHeaders81\\3"), QStringLiteral("Width")),
                  QStringLiteral("300"));
        {
            // A batch may be opened within another. It commits first, and the outer one must still
            // be able to commit afterwards.
            SettingsStore::Batch inner;
            SettingsStore::write(QStringLiteral("ColumnHeaders81\\Other"), QStringLiteral("SortKey"),
                                 QStringLiteral("2"));
            inner.commit();
        }
        batch.commit();
        EXPECT_EQ(raw(QStringLiteral("ColumnHeaders81/1/Width")), QVariant(QStringLiteral("100")));
    }
    // Read back by another reader of the file.
    QSettings other(file, QSettings::IniFormat);
    EXPECT_EQ(other.value(QStringLiteral("ColumnHeaders81/3/Width")), QVariant(QStringLiteral("300")));
    // Removals made in a batch have to reach the file as well as writes.
    EXPECT_FALSE(other.contains(QStringLiteral("ColumnHeaders81/2/Width")));
    EXPECT_EQ(other.value(QStringLiteral("ColumnHeaders81/Other/SortKey")), QVariant(QStringLiteral("2")));

    // A batch that cannot reach its file says so when it commits.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The first batch has gone out of scope by now, so the path changes between batches and not
    // under an open one.
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("blocker/settings.ini")));
    SettingsStore::Batch batch;
    // Stands outside the try block on purpose of the check: an error thrown here would fail the
    // test, since within a batch it must wait for the commit.
    SettingsStore::write(QStringLiteral("Main"), QStringLiteral("SXpc1"), QStringLiteral("35"));
    try {
        batch.commit();
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), RunTimeError::PathFileAccess);
    }
}

TEST_F(SettingsStoreTest, AnEmptySectionOrKeyIsAnInvalidArgument)
{
    for (const auto& [section, key] :
         {std::pair{QString(), QStringLiteral("k")}, std::pair{QStringLiteral("S"), QString()}}) {
        try {
            SettingsStore::read(section, key);
            // Unlike FAIL, this records the failure and lets the loop go on to the second pair.
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), RunTimeError::InvalidCall);
        }
    }
}

TEST_F(SettingsStoreTest, TheDefaultFileIsNamedAfterTheApplicationTitle)
{
    // Undoes the path from SetUp. The test only asks for the name and neither reads nor writes
    // settings, so the user's real file is not touched.
    SettingsStore::setFilePath(QString());
    // Only the end is compared, because the folders before it depend on the platform and the user.
    EXPECT_TRUE(SettingsStore::filePath().endsWith(QStringLiteral("/Tarnwick Deluxe/Tarnwick Deluxe.ini")))
        << SettingsStore::filePath().toStdString();
}

TEST_F(SettingsStoreTest, StoredTextsConvert)
{
    using SettingsStore::flagFromText;
    // Three outcomes are kept apart: true, false and no value. Numbers count by being zero or not,
    // so "2" and "-1" are true and "0.0" is false. The words true and false match in any case,
    // while "yes" gives no value.
    const std::pair<const char*, std::optional<bool>> flags[] = {
        {"1", true},        {"0", false},         {"-1", true},          {"2", true},    {" 1 ", true},
        {"0.0", false},     {"True", true},       {"FALSE", false},      {"tRuE", true}, {"yes", std::nullopt},
        {"", std::nullopt}, {"1x", std::nullopt}, {"nan", std::nullopt},
    };
    for (const auto& [text, value] : flags) {
        // Adds the text to the failure message, which would otherwise not say which row of the
        // table failed.
        SCOPED_TRACE(text);
        EXPECT_EQ(flagFromText(QString::fromUtf8(text)), value);
    }

    using SettingsStore::wholeFromText;
    EXPECT_EQ(wholeFromText(QStringLiteral("300"), -32768, 32767), 300);
    EXPECT_EQ(wholeFromText(QStringLiteral(" -5 "), -32768, 32767), -5);
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves up would
    // give 3 for the first.
    EXPECT_EQ(wholeFromText(QStringLiteral("2.5"), -32768, 32767), 2);
    EXPECT_EQ(wholeFromText(QStringLiteral("3.5"), -32768, 32767), 4);
    // A number outside the given range yields no value. It is not clamped to 32767.
    EXPECT_EQ(wholeFromText(QStringLiteral("40000"), -32768, 32767), std::nullopt);
    EXPECT_EQ(wholeFromText(QStringLiteral("12abc"), -32768, 32767), std::nullopt);
    EXPECT_EQ(wholeFromText(QStringLiteral("inf"), -32768, 32767), std::nullopt);

    // Decimals with a point, as this version writes them, and with the decimal comma that
    // earlier versions wrote in a German locale; no version wrote a group separator.
    using SettingsStore::decimalFromText;
    // A single comma is taken as the decimal sign, so "1,234" is 1.234 and not 1234. A second
    // separator, as in "1,2,3" or "1.2,3", leaves the text without a value.
    const std::pair<const char*, std::optional<double>> decimals[] = {
        {"9.75", 9.75},
        {" 9,75 ", 9.75},
        {"-0,5", -0.5},
        {"1,234", 1.234},
        {"35", 35},
        {"1e+20", 1e20},
        {"1,2,3", std::nullopt},
        {"1.2,3", std::nullopt},
        {"big", std::nullopt},
        {"", std::nullopt},
        {"inf", std::nullopt},
        {"9,75x", std::nullopt},
    };
    for (const auto& [text, value] : decimals) {
        SCOPED_TRACE(text);
        EXPECT_EQ(decimalFromText(QString::fromUtf8(text)), value);
    }
    // Whole numbers and flags accept the decimal comma too.
    EXPECT_EQ(wholeFromText(QStringLiteral("2,0"), -32768, 32767), 2);
    EXPECT_EQ(flagFromText(QStringLiteral("0,0")), false);
    EXPECT_TRUE(SettingsStore::isNumberText(QStringLiteral("9,75")));
    EXPECT_EQ(SettingsStore::decimalText(9.75), QStringLiteral("9.75"));
    EXPECT_EQ(SettingsStore::decimalText(42.123), QStringLiteral("42.123"));
    // Needs more than the six significant digits QString::number uses by default, which would turn
    // this value into "1.23457e+06".
    EXPECT_EQ(SettingsStore::decimalText(1234567.5), QStringLiteral("1234567.5"));
}

TEST_F(SettingsStoreTest, TypedSettingsFallBackToTheirDefault)
{
    const Setting<bool> flag{QStringLiteral("S"), QStringLiteral("Flag"), true};
    // The value type sets the range of accepted numbers, here -32768 to 32767.
    const Setting<qint16> small{QStringLiteral("S"), QStringLiteral("Small"), 300};
    const Setting<qint32> whole{QStringLiteral("S"), QStringLiteral("Whole"), 7};
    const Setting<double> size{QStringLiteral("S"), QStringLiteral("Size"), 8.25};
    const Setting<QString> text{QStringLiteral("S"), QStringLiteral("Text"), QStringLiteral("d")};

    // Missing: the default.
    EXPECT_EQ(flag.read(), true);
    EXPECT_EQ(small.read(), 300);
    EXPECT_EQ(size.read(), 8.25);
    EXPECT_EQ(text.read(), QStringLiteral("d"));

    // Written in the store's form and read back.
    flag.write(false);
    small.write(-12);
    whole.write(2000000000);
    size.write(10.5);
    text.write(QString());
    EXPECT_EQ(SettingsStore::read(QStringLiteral("S"), QStringLiteral("Flag")), QStringLiteral("0"));
    EXPECT_EQ(SettingsStore::read(QStringLiteral("S"), QStringLiteral("Small")), QStringLiteral("-12"));
    EXPECT_EQ(flag.read(), false);
    EXPECT_EQ(small.read(), -12);
    EXPECT_EQ(whole.read(), 2000000000);
    EXPECT_EQ(size.read(), 10.5);
    // The empty text was stored, so it counts as present and the default "d" is not used.
    EXPECT_EQ(text.read(), QString());

    // Texts that do not convert: the default, not an error.
    for (const char* garbage : {"garbage", "", "1e999", "0x10"}) {
        SCOPED_TRACE(garbage);
        for (const auto& key : {QStringLiteral("Flag"), QStringLiteral("Small"), QStringLiteral("Size")})
            SettingsStore::write(QStringLiteral("S"), key, QString::fromLatin1(garbage));
        // "1e999" is too large for a double, and "0x10" is not read as hexadecimal 16. Both end at
        // the default like plain garbage.
        EXPECT_EQ(small.read(), 300);
        EXPECT_EQ(size.read(), 8.25);
    }
    SettingsStore::write(QStringLiteral("S"), QStringLiteral("Small"), QStringLiteral("70000"));
    // 70000 is a valid number but too large for qint16. Cutting it to 16 bits would give 4464, so
    // getting 300 shows that the range is checked first.
    EXPECT_EQ(small.read(), 300);
    SettingsStore::write(QStringLiteral("S"), QStringLiteral("Flag"), QStringLiteral("yes"));
    EXPECT_EQ(flag.read(), true);
    flag.remove();
    EXPECT_EQ(SettingsStore::read(QStringLiteral("S"), QStringLiteral("Flag"), QStringLiteral("gone")),
              QStringLiteral("gone"));
}

TEST_F(SettingsStoreTest, AGarbledFileStillReadsAndTakesWrites)
{
    // The doubled backslashes put the escapes into the file as text, while \x01 and \x02 are real
    // control bytes.
    writeFile("[Main]\nfoo\n\x01\x02 = \"unterminated\n[[[bad\nAddMode=@Variant(\\0\\0\\0\\x7f)\n");
    EXPECT_EQ(SettingsStore::read(QStringLiteral("Main"), QStringLiteral("AddMode"), QStringLiteral("d")),
              QStringLiteral("d"));
    // Damage elsewhere in the file must not stop a new section from being stored and read back.
    SettingsStore::write(QStringLiteral("Version"), QStringLiteral("Major"), QStringLiteral("1"));
    EXPECT_EQ(SettingsStore::read(QStringLiteral("Version"), QStringLiteral("Major")), QStringLiteral("1"));
    // A list written by hand (unquoted commas) reads as its text.
    writeFile("[Main]\nSXpc1=1,5\n");
    // QSettings parses the unquoted value as the list "1" and "5", and a QVariant holding such a
    // list converts to an empty string. The store has to join the parts with the comma again.
    EXPECT_EQ(SettingsStore::read(QStringLiteral("Main"), QStringLiteral("SXpc1")), QStringLiteral("1,5"));
}

} // namespace
