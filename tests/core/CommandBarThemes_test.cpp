// The colour arithmetic (blends with their rounding, colours taken apart), the black theme as
// the command bars receive it, and the kind of the desktop's visual style.

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"
#include "core/CommandBarThemes.h"
#include "core/DesktopColorScheme.h"
#include "platform/OsVersion.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr qint32 grey(qint32 part)
{
    return part * 0x010101;
}

constexpr qint32 rgb(qint32 r, qint32 g, qint32 b)
{
    return r + 256 * g + 65536 * b;
}

TEST(LightColor, BlendsWithHalfAUnitAddedAndRoundsHalvesToEven)
{
    struct Case {
        const char* name;
        qint32 light;
        qint32 dark;
        qint32 delta;
        qint32 expected;
    } cases[] = {
        {"equal parts of 101 come out one higher", grey(101), grey(101), 62, grey(102)},
        {"equal parts of 100 stay", grey(100), grey(100), 62, grey(100)},
        {"equal parts of 255 stay within a byte", grey(255), grey(255), 62, grey(255)},
        {"share 0 is the dark colour", grey(255), grey(0), 0, grey(0)},
        {"share 0 over a dark part of 1", grey(255), grey(1), 0, grey(2)},
        {"share 99 is nearly the light colour", grey(255), grey(0), 99, grey(253)},
        {"share 100 is one tenth, in per mille", grey(255), grey(0), 100, grey(26)},
        {"share 1000 is the light colour", grey(255), grey(0), 1000, grey(255)},
        {"share 1000 of black", grey(0), grey(255), 1000, grey(0)},
        {"each part on its own", rgb(200, 100, 50), rgb(10, 20, 30), 50, rgb(106, 60, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CommandBarThemes::LightColor(c.light, c.dark, c.delta), c.expected);
    }
}

TEST(LightColor, AShareThatGivesAPartBelowZeroIsAnInvalidArgument)
{
    ErrorHandling::resetState();
    struct Case {
        qint32 light, dark, delta;
    } cases[] = {{grey(0), grey(255), 2000}, {grey(255), grey(0), -5}, {grey(0), grey(255), INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        try {
            CommandBarThemes::LightColor(c.light, c.dark, c.delta);
            FAIL() << "a part below 0";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), RunTimeError::InvalidCall);
        }
    }
    // Far out of range the other way, a part counts as 255.
    EXPECT_EQ(CommandBarThemes::LightColor(grey(0), grey(255), INT_MIN), grey(255));
    EXPECT_TRUE(ErrorHandling::ErrReportText().contains(
        QStringLiteral("Call Stack: CommandBarThemes.LightColor(clrLight=0, clrDark=16777215, nDelta=2147483647)")))
        << ErrorHandling::ErrReportText().toStdString();
    ErrorHandling::resetState();
}

TEST(ColourParts, TheThreeBytesAndTheSignOfASystemColour)
{
    struct Case {
        qint32 colour;
        qint32 red, green, blue;
    } cases[] = {
        {16777215, 255, 255, 255},
        {256, 0, 1, 0},
        {65280, 0, 255, 0},
        {16711680, 0, 0, 255},
        {0x123456, 0x56, 0x34, 0x12},
        {-1, -1, -1, 255},
        {qint32(0x80000005u), -251, 0, 0}, // a system colour reference
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(CommandBarThemes::GetRValue(c.colour), c.red);
        EXPECT_EQ(CommandBarThemes::GetGValue(c.colour), c.green);
        EXPECT_EQ(CommandBarThemes::GetBValue(c.colour), c.blue);
    }
}

// Command bars that write down what they are asked and told; one entry can be made to fail.
class RecordingBars : public CommandBarColors {
public:
    void setVisualTheme(qint32 theme) override { log << QStringLiteral("theme %1").arg(theme); }
    qint32 color(qint32 number) const override
    {
        log << QStringLiteral("color %1").arg(number);
        return number == 5 ? grey(255) : number == 2 ? grey(64) : 0;
    }
    void setColor(qint32 entry, qint32 color) override
    {
        if (entry == failingEntry)
            ErrRaise(1001, QStringLiteral("bars"), QStringLiteral("refused"));
        log << QStringLiteral("set %1 %2").arg(entry).arg(color);
    }
    void useColorTable(bool on) override { log << QStringLiteral("table %1").arg(on); }
    void recalcLayout() override { log << QStringLiteral("layout"); }

    mutable QStringList log;
    qint32 failingEntry = -1;
};

TEST(BlackTheme, SetsTheTwelveEntriesInOrderAskingForColours5And2EachTime)
{
    RecordingBars bars;
    CommandBarThemes::BlackTheme(bars);

    const QString blend62 = QString::number(grey(183)); // white over grey 64, 62 %
    const QString blend2 = QString::number(grey(68));
    const QString blend50 = QString::number(grey(160));
    const QString colour2 = QString::number(grey(64));
    const QStringList expected{
        "theme 2",           "color 5",           "color 2",           "set 30 " + blend62, "color 5",
        "color 2",           "set 15 " + blend62, "color 5",           "color 2",           "set 55 " + blend62,
        "color 5",           "color 2",           "set 16 " + blend2,  "color 5",           "color 2",
        "set 38 " + blend2,  "color 5",           "color 2",           "set 39 " + blend50, "color 2",
        "set 32 " + colour2, "color 2",           "set 50 " + colour2, "color 2",           "set 37 " + colour2,
        "set 31 12775167",   "set 33 4096254",    "set 36 7323903",    "table 1",           "layout",
    };
    EXPECT_EQ(bars.log, expected);
}

TEST(BlackTheme, AnEntryThatFailsLeavesTheOnesBeforeItSetAndIsPassedOn)
{
    ErrorHandling::resetState();
    RecordingBars bars;
    bars.failingEntry = 38;
    EXPECT_THROW(CommandBarThemes::BlackTheme(bars), AppError);
    EXPECT_EQ(bars.log.filter(QStringLiteral("set ")).size(), 4);
    EXPECT_FALSE(bars.log.contains(QStringLiteral("layout")));
    EXPECT_TRUE(ErrorHandling::ErrReportText().contains(QStringLiteral("Call Stack: CommandBarThemes.BlackTheme()")));
    ErrorHandling::resetState();
}

class VisualStyle : public ::testing::Test {
protected:
    void TearDown() override
    {
        DesktopColorScheme::setColorSchemeSource({});
        OsVersion::setVersionSource({});
    }
    static void onWindows(qint32 major, qint32 minor)
    {
        OsVersion::setVersionSource([=] {
            OsVersion::SystemVersion v;
            v.platformId = OsVersion::VER_PLATFORM_WIN32_NT;
            v.major = major;
            v.minor = minor;
            return std::optional(v);
        });
    }
};

TEST_F(VisualStyle, ThisDesktopHasNoColourSchemeToRead)
{
    EXPECT_EQ(DesktopColorScheme::GetThemeColorKind(), -1);
    EXPECT_EQ(DesktopColorScheme::GetThemeColorName(), QStringLiteral("Can not read theme (if any)."));
}

TEST_F(VisualStyle, KindAndNameOfASchemeText)
{
    using DesktopColorScheme::ThemeColorKindOf;
    using DesktopColorScheme::ThemeColorNameOf;
    struct Case {
        std::optional<QString> text;
        QString name;
        qint16 kindOnXP;
        qint16 kindOnNT6;
    } cases[] = {
        {std::nullopt, "Can not read theme (if any).", -1, -1},
        {QStringLiteral("NormalColor"), "NormalColor", 1, 10},
        {QStringLiteral("NormalColor") + QString(3, QChar(0)), "NormalColor", 1, 10},
        {QStringLiteral("Metallic Blue"), "Metallic", 3, 3},
        {QStringLiteral("HomeStead"), "HomeStead", 2, 2},
        {QStringLiteral("normalcolor"), "normalcolor", -1, -1},
        {QStringLiteral("Royale"), "Royale", -1, -1},
        {QStringLiteral(""), "None", -1, -1},
        {QStringLiteral(" NormalColor"), "None", -1, -1}, // cut at its first blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(ThemeColorNameOf(c.text), c.name);
        EXPECT_EQ(ThemeColorKindOf(c.text, false), c.kindOnXP);
        EXPECT_EQ(ThemeColorKindOf(c.text, true), c.kindOnNT6);
    }
}

TEST_F(VisualStyle, NormalColorDependsOnTheSystemFamily)
{
    DesktopColorScheme::setColorSchemeSource([] { return std::optional(QStringLiteral("NormalColor")); });
    onWindows(5, 1);
    EXPECT_EQ(DesktopColorScheme::GetThemeColorKind(), 1);
    onWindows(6, 1);
    EXPECT_EQ(DesktopColorScheme::GetThemeColorKind(), 10);
    EXPECT_EQ(DesktopColorScheme::GetThemeColorName(), QStringLiteral("NormalColor"));
}

} // namespace
