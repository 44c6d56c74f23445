// What the options dialog stores: the boxes from the preferences and back into them and into
// section PreferencesNew, the fade-time slider, out-of-range stored numbers, and the skin and
// toolbar theme tables.

#include "base/SettingsStore.h"
#include "core/UserSettings.h"
#include "core/WindowSkin.h"
#include "options/OptionsPreferences.h"
#include "options/Themes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Options;

namespace {

// Takes preference values through the globals, the dialog's boxes and a settings file, and checks
// the number tables by calling their functions directly. A fixture test starts with a settings
// path in its own temporary directory and with the globals loaded from there, so it begins from
// the defaults. Stored text is read past the globals, with a marker for an absent key, so a key
// never written differs from one written as 0.
class PreferencesStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        UserSettings::IniPreferences();
    }
    QString stored(const char* key) const
    {
        return SettingsStore::read(SettingsStore::Section::PreferencesNew, QString::fromLatin1(key),
                                   QStringLiteral("<none>"));
    }
    QTemporaryDir dir;
};

} // namespace

TEST(AnimationSlider, PositionsRoundHalfToEvenAndStayOnTheSlider)
{
    // The slider runs backwards in steps of 100: speed 300 is position (1000 - 300) / 100 = 7. 250
    // gives 7.5 and 350 gives 6.5; both go to the even neighbour, 8 and 6, which read back as 200
    // and 400. 1500 and -200 lie beyond the ends and are held at 0 and 10.
    const struct {
        qint16 speed;
        int position;
        qint16 back;
    } cases[] = {{300, 7, 300},   {250, 8, 200},   {350, 6, 400}, {0, 10, 0},
                 {1000, 0, 1000}, {1500, 0, 1000}, {-200, 10, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(AnimationSliderPosition(c.speed), c.position) << c.speed;
        EXPECT_EQ(AnimationSpeedOf(c.position), c.back) << c.speed;
    }
}

TEST_F(PreferencesStore, SavingUnchangedBoxesRewritesEveryKeyButTheFontAndTheFade)
{
    // 250 lies between two slider positions, so even untouched boxes change it: it loads as
    // position 8 and is saved as 200, in the file and in the global alike.
    AnimationSpeedPref = 250;
    SavePreferences(LoadPreferenceBoxes(), std::nullopt);
    const char* keys[] = {"TipOfTheDayAtStart", "BDSizeOnTitle",  "ShowFolderSize",     "DuplicateWarning",
                          "DeleteDiskWarning",  "LvTvLargeIcons", "SaveWindowLocation", "SaveWindowSize",
                          "ToolbarTheme",       "AppTheme",       "ShowToolTip",        "ShowLargeIcons",
                          "LockToolbar",        "PaneCategories", "PaneDisks",          "PaneDiskContents",
                          "ShowStatusbar",      "FlatToolbar",    "MinimizeToTray",     "AnimationSpeed",
                          "AutoScan",           "FileDoubleClick"};
    for (const char* key : keys)
        EXPECT_NE(stored(key), "<none>") << key;
    // No font was passed to the save, so its keys must stay absent rather than be written with
    // empty or zero values.
    for (const char* key : {"FontName", "FontSize", "FontBold", "WindowAnimation1", "WindowAnimation"})
        EXPECT_EQ(stored(key), "<none>") << key;
    EXPECT_EQ(stored("DeleteDiskWarning"), "1");
    EXPECT_EQ(stored("TipOfTheDayAtStart"), "1");
    EXPECT_EQ(stored("LockToolbar"), "0");
    EXPECT_EQ(stored("ToolbarTheme"), "1");
    EXPECT_EQ(stored("AnimationSpeed"), "200");
    EXPECT_EQ(AnimationSpeedPref, 200);
}

TEST_F(PreferencesStore, AChosenFontIsStoredAndTakenByTheNextStart)
{
    PreferenceBoxes boxes = LoadPreferenceBoxes();
    boxes.LvTvLargeIcons = true;
    ChosenFont font;
    font.name = QStringLiteral("DejaVu Sans");
    font.bold = true;
    font.size = 10.5;
    SavePreferences(boxes, font);
    EXPECT_EQ(FontNamePref, "DejaVu Sans");
    // The globals are set to other values first, so what the checks below find must have come from
    // the file.
    FontNamePref.clear();
    FontBoldPref = false;
    LvTvLargeIconsPref = false;
    UserSettings::IniPreferences();
    EXPECT_EQ(FontNamePref, "DejaVu Sans");
    EXPECT_TRUE(FontBoldPref);
    EXPECT_FALSE(FontItalicPref);
    EXPECT_DOUBLE_EQ(FontSizePref, 10.5);
    EXPECT_TRUE(LvTvLargeIconsPref);
}

TEST_F(PreferencesStore, NumbersNoControlOffersShowTheirDefaults)
{
    const auto write = [](const char* key, const char* value) {
        SettingsStore::write(SettingsStore::Section::PreferencesNew, QString::fromLatin1(key),
                             QString::fromLatin1(value));
    };
    write("AppTheme", "16");
    write("ToolbarTheme", "7");
    write("FileDoubleClick", "-1");
    // SetUp loaded the globals before these keys existed, so they are loaded again. 16 is one past
    // the last skin and the toolbar themes end at 1; each number falls back to its own default,
    // which for the toolbar theme is 1 and not 0.
    UserSettings::IniPreferences();
    const PreferenceBoxes b = LoadPreferenceBoxes();
    EXPECT_EQ(b.AppTheme, 0);
    EXPECT_EQ(b.ToolbarTheme, 1);
    EXPECT_EQ(b.FileDoubleClick, 0);
}

TEST(SkinTable, NumbersLoadTheirSkinAndTheSystemDecidesWhetherItIsApplied)
{
    const qint16 none = -1;
    // With number 0 the kind picks the skin: kind 10 gives the Vista file on 6.1 and the Windows8
    // file on 6.2, both loaded but not applied, and no kind loads without a file. Of the rows for
    // 7, only the one with nt set and version 6.1 is not applied; 8 is held back on 6.3 but not on
    // 6.1. 16 and -1 lie outside the table and load nothing.
    const struct {
        int number;
        qint16 kind;
        bool nt;
        int major, minor;
        bool loads;
        const char* file;
        const char* ini;
        bool applied;
    } cases[] = {
        {1, none, false, 0, 0, true, "\\Themes\\WinXP.Luna.cjstyles", "NormalBlue.ini", true},
        {15, none, false, 0, 0, true, "\\Themes\\CJ.cjstyles", "NormalBlack.ini", true},
        {7, none, true, 6, 1, true, "\\Themes\\Vista.cjstyles", "NormalBlue.ini", false},
        {7, none, true, 6, 2, true, "\\Themes\\Vista.cjstyles", "NormalBlue.ini", true},
        {7, none, true, 5, 1, true, "\\Themes\\Vista.cjstyles", "NormalBlue.ini", true},
        // A kernel numbered 6.1 is no Windows 7.
        {7, none, false, 6, 1, true, "\\Themes\\Vista.cjstyles", "NormalBlue.ini", true},
        {8, none, true, 6, 3, true, "\\Themes\\Windows8.cjstyles", "NormalAero.ini", false},
        {8, none, true, 6, 1, true, "\\Themes\\Windows8.cjstyles", "NormalAero.ini", true},
        {0, none, false, 0, 0, true, "", "", true},
        {0, 2, false, 0, 0, true, "\\Themes\\WinXP.Luna.cjstyles", "NormalHomestead.ini", true},
        {0, 10, true, 6, 1, true, "\\Themes\\Vista.cjstyles", "NormalBlue.ini", false},
        {0, 10, true, 6, 2, true, "\\Themes\\Windows8.cjstyles", "NormalAero.ini", false},
        {16, none, false, 0, 0, false, "", "", false},
        {-1, none, false, 0, 0, false, "", "", false},
    };
    for (const auto& c : cases) {
        const SkinChoice s = SkinFor(c.number, c.kind, c.nt, c.major, c.minor);
        SCOPED_TRACE(testing::Message() << c.number << " kind " << c.kind << " " << c.major << "." << c.minor);
        EXPECT_EQ(s.loads, c.loads);
        EXPECT_EQ(s.file, QString::fromLatin1(c.file));
        EXPECT_EQ(s.ini, QString::fromLatin1(c.ini));
        EXPECT_EQ(s.applied, c.applied);
    }
    // The sheet's name joins both names without their endings, WinXP.Luna from the theme file and
    // NormalHomestead from the ini, and adds .qss. Without a theme file the name is empty.
    EXPECT_EQ(SkinStyleSheetName(SkinFor(2, none, false, 0, 0)),
              QStringLiteral("Themes/WinXP.Luna.NormalHomestead.qss"));
    EXPECT_EQ(SkinStyleSheetName(SkinFor(0, none, false, 0, 0)), QString());
}

TEST(SkinTable, EverySkinOfTheTableComesWithItsStyleSheet)
{
    const QString themes = QStringLiteral(TARNWICK_TEST_DATA "/..");
    // Starts at 1 because number 0 without a kind has no sheet. Searching the loaded text for a
    // button rule makes a sheet that did not load fail under its own path.
    for (int number = 1; number < AppThemeCount; ++number) {
        const QString sheet = themes + u'/' + SkinStyleSheetName(SkinFor(number, -1, false, 0, 0));
        WindowSkin::LoadSkin(sheet);
        EXPECT_TRUE(WindowSkin::loadedSkin().contains(QStringLiteral("QPushButton"))) << sheet.toStdString();
    }
    WindowSkin::LoadSkin(QString());
}

TEST(ToolbarThemeTable, DefaultAndOffice2003AndNothingElse)
{
    EXPECT_EQ(ToolbarThemeFor(0).commandBars, 3);
    EXPECT_EQ(ToolbarThemeFor(0).panes, 8);
    EXPECT_EQ(ToolbarThemeFor(1).commandBars, 2);
    EXPECT_EQ(ToolbarThemeFor(1).panes, 2);
    EXPECT_FALSE(ToolbarThemeFor(2).valid);
}
