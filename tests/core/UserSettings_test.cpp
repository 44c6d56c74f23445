// The preferences: loading with defaults, the start-up exceptions, the one-time migration
// from the old section, the version record, and a store full of garbage.

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "core/UserSettings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace UserSettings;
using SettingsStore::Section::Preferences;
using SettingsStore::Section::PreferencesNew;

// Every preference back to its value before loading: false, 0 or the empty text.
void clearPreferences()
{
#define TARNWICK_CLEAR(key, type, def, withFont) key##Pref = type{};
    TARNWICK_PREFERENCES(TARNWICK_CLEAR)
#undef TARNWICK_CLEAR
    DeleteDiskWarningPref = false;
    WindowAnimationPref = false;
}

class Preferences_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("settings.ini"));
        SettingsStore::setFilePath(file);
        ErrorHandling::resetState();
        clearPreferences();
    }
    void TearDown() override
    {
        SettingsStore::setFilePath(QString());
        clearPreferences();
    }

    static void setOld(const QString& key, const QString& value) { SettingsStore::write(Preferences, key, value); }
    static void setNew(const QString& key, const QString& value) { SettingsStore::write(PreferencesNew, key, value); }
    static QString newValue(const QString& key)
    {
        return SettingsStore::read(PreferencesNew, key, QStringLiteral("(absent)"));
    }

    QTemporaryDir dir;
    QString file;
};

TEST_F(Preferences_, AFirstRunTakesEveryDefaultAndRecordsTheVersion)
{
    CorrectingPreferencesFormat();
    IniPreferences();
    SaveVersion();

    EXPECT_FALSE(QSettings(file, QSettings::IniFormat).childGroups().contains(PreferencesNew));
#define TARNWICK_EXPECT_DEFAULT(key, type, def, withFont) EXPECT_EQ(key##Pref, type(def)) << #key;
    TARNWICK_PREFERENCES(TARNWICK_EXPECT_DEFAULT)
#undef TARNWICK_EXPECT_DEFAULT
    EXPECT_TRUE(DeleteDiskWarningPref);
    EXPECT_FALSE(WindowAnimationPref);

    EXPECT_EQ(SettingsStore::read(QStringLiteral("Version"), QStringLiteral("Major")),
              QString::number(AppInfo::versionMajor()));
    EXPECT_EQ(SettingsStore::read(QStringLiteral("Version"), QStringLiteral("Minor")),
              QString::number(AppInfo::versionMinor()));
    EXPECT_EQ(SettingsStore::read(QStringLiteral("Version"), QStringLiteral("Revision")),
              QString::number(AppInfo::versionRevision()));
    EXPECT_EQ(SettingsStore::read(QStringLiteral("Path"), QStringLiteral("AppPath"), QStringLiteral("(absent)")),
              AppInfo::programFolder());
    EXPECT_EQ(VersionMajor.read(), AppInfo::versionMajor());
}

TEST_F(Preferences_, StoredValuesAreLoadedInTheirTypes)
{
    setNew(QStringLiteral("TipOfTheDayAtStart"), QStringLiteral("0"));
    setNew(QStringLiteral("ShowToolTip"), QStringLiteral("False"));
    setNew(QStringLiteral("LockToolbar"), QStringLiteral("1"));
    setNew(QStringLiteral("AnimationSpeed"), QStringLiteral("700"));
    setNew(QStringLiteral("FileDoubleClick"), QStringLiteral("2"));
    setNew(QStringLiteral("FontName"), QStringLiteral("DejaVu Sans"));
    setNew(QStringLiteral("FontBold"), QStringLiteral("1"));
    setNew(QStringLiteral("FontSize"), QStringLiteral("9.123456"));
    IniPreferences();
    EXPECT_FALSE(TipOfTheDayAtStartPref);
    EXPECT_FALSE(ShowToolTipPref);
    EXPECT_TRUE(LockToolbarPref);
    EXPECT_EQ(AnimationSpeedPref, 700);
    EXPECT_EQ(FileDoubleClickPref, 2);
    EXPECT_EQ(FontNamePref, QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(FontBoldPref);
    EXPECT_FALSE(FontItalicPref);
    EXPECT_DOUBLE_EQ(FontSizePref, 9.1235); // four decimal places
}

TEST_F(Preferences_, FontKeysAreReadOnlyWithAFontName)
{
    setNew(QStringLiteral("FontBold"), QStringLiteral("1"));
    setNew(QStringLiteral("FontSize"), QStringLiteral("12"));
    IniPreferences();
    EXPECT_FALSE(FontBoldPref);
    EXPECT_EQ(FontSizePref, 0.0);

    // A font name without its other keys is no error: they take false and no size.
    SettingsStore::write(PreferencesNew, QStringLiteral("FontName"), QStringLiteral("Serif"));
    SettingsStore::remove(PreferencesNew, QStringLiteral("FontBold"));
    SettingsStore::remove(PreferencesNew, QStringLiteral("FontSize"));
    IniPreferences();
    EXPECT_EQ(FontNamePref, QStringLiteral("Serif"));
    EXPECT_FALSE(FontBoldPref);
    EXPECT_EQ(FontSizePref, 0.0);
}

TEST_F(Preferences_, TheDeleteWarningIsOnAndTheFadeOffAtEveryStart)
{
    setNew(QStringLiteral("DeleteDiskWarning"), QStringLiteral("0"));
    setNew(QStringLiteral("WindowAnimation1"), QStringLiteral("1"));
    IniPreferences();
    EXPECT_TRUE(DeleteDiskWarningPref);
    EXPECT_FALSE(WindowAnimationPref);
}

TEST_F(Preferences_, SavingSetsTheValueAndWritesTheKey)
{
    SavePreference(ShowStatusbarPref, Pref::ShowStatusbar, false);
    SavePreference(AnimationSpeedPref, Pref::AnimationSpeed, qint16(500));
    EXPECT_FALSE(ShowStatusbarPref);
    EXPECT_EQ(newValue(QStringLiteral("ShowStatusbar")), QStringLiteral("0"));
    EXPECT_EQ(newValue(QStringLiteral("AnimationSpeed")), QStringLiteral("500"));
    clearPreferences();
    IniPreferences();
    EXPECT_FALSE(ShowStatusbarPref);
    EXPECT_EQ(AnimationSpeedPref, 500);
}

TEST_F(Preferences_, OldValuesConvert)
{
    const std::pair<const char*, const char*> cases[] = {
        {"True", "1"},  {"false", "0"},   {"TRUE", "1"},   {"300", "300"},  {"-1", "-1"},  {" 12 ", " 12 "},
        {"1.5", "1.5"}, {"yes", nullptr}, {"no", nullptr}, {"No", nullptr}, {"", nullptr}, {"Truely", nullptr},
    };
    for (const auto& [old, converted] : cases) {
        SCOPED_TRACE(old);
        SettingsStore::remove(PreferencesNew, QStringLiteral("Key"));
        CorrectingPreferencesFormatWork(QString::fromUtf8(old), QStringLiteral("Key"));
        EXPECT_EQ(newValue(QStringLiteral("Key")),
                  converted ? QString::fromUtf8(converted) : QStringLiteral("(absent)"));
    }
}

TEST_F(Preferences_, TheMigrationCopiesTheOldSectionOnce)
{
    setOld(QStringLiteral("TipOfTheDayAtStart"), QStringLiteral("True"));
    setOld(QStringLiteral("BDSizeOnTitle"), QStringLiteral("False"));
    setOld(QStringLiteral("AnimationSpeed"), QStringLiteral("300"));
    setOld(QStringLiteral("ShowToolTip"), QStringLiteral("yes"));
    setOld(QStringLiteral("DeleteDiskWarning"), QStringLiteral("False"));
    setOld(QStringLiteral("MainLeft"), QStringLiteral("1200"));
    setOld(QStringLiteral("FontName"), QStringLiteral("Arial"));
    setOld(QStringLiteral("LvTvLargeIcons"), QStringLiteral("1"));
    const QSettings before(file, QSettings::IniFormat);

    CorrectingPreferencesFormat();
    EXPECT_EQ(newValue(QStringLiteral("TipOfTheDayAtStart")), QStringLiteral("1"));
    EXPECT_EQ(newValue(QStringLiteral("BDSizeOnTitle")), QStringLiteral("0"));
    EXPECT_EQ(newValue(QStringLiteral("AnimationSpeed")), QStringLiteral("300"));
    EXPECT_EQ(newValue(QStringLiteral("ShowToolTip")), QStringLiteral("(absent)"));
    EXPECT_EQ(newValue(QStringLiteral("DeleteDiskWarning")), QStringLiteral("0"));
    EXPECT_EQ(newValue(QStringLiteral("MainLeft")), QStringLiteral("1200"));
    EXPECT_EQ(newValue(QStringLiteral("FontName")), QStringLiteral("(absent)"));
    EXPECT_EQ(newValue(QStringLiteral("LvTvLargeIcons")), QStringLiteral("(absent)"));
    EXPECT_EQ(SettingsStore::read(Preferences, QStringLiteral("TipOfTheDayAtStart")), QStringLiteral("True"));

    IniPreferences();
    EXPECT_TRUE(TipOfTheDayAtStartPref);
    EXPECT_FALSE(BDSizeOnTitlePref);
    EXPECT_TRUE(ShowToolTipPref); // "yes" was not copied: the default

    // Never again: a later change survives the next start.
    setNew(QStringLiteral("AnimationSpeed"), QStringLiteral("800"));
    CorrectingPreferencesFormat();
    EXPECT_EQ(newValue(QStringLiteral("AnimationSpeed")), QStringLiteral("800"));
}

TEST_F(Preferences_, NoMigrationWhenTheNewSectionExistsOrTheOldOneDoesNot)
{
    // Both present: nothing copied, even where the values differ.
    setOld(QStringLiteral("TipOfTheDayAtStart"), QStringLiteral("True"));
    setOld(QStringLiteral("AnimationSpeed"), QStringLiteral("300"));
    setNew(QStringLiteral("TipOfTheDayAtStart"), QStringLiteral("0"));
    setNew(QStringLiteral("AnimationSpeed"), QStringLiteral("900"));
    CorrectingPreferencesFormat();
    EXPECT_EQ(newValue(QStringLiteral("TipOfTheDayAtStart")), QStringLiteral("0"));
    EXPECT_EQ(newValue(QStringLiteral("AnimationSpeed")), QStringLiteral("900"));

    // An old marker of "no" counts as absent.
    SettingsStore::remove(PreferencesNew, QStringLiteral("TipOfTheDayAtStart"));
    SettingsStore::remove(PreferencesNew, QStringLiteral("AnimationSpeed"));
    setOld(QStringLiteral("TipOfTheDayAtStart"), QStringLiteral("no"));
    CorrectingPreferencesFormat();
    EXPECT_EQ(newValue(QStringLiteral("AnimationSpeed")), QStringLiteral("(absent)"));
}

TEST_F(Preferences_, AnUnconvertibleOldMarkerStillMigratesOnlyOnce)
{
    setOld(QStringLiteral("TipOfTheDayAtStart"), QStringLiteral("maybe"));
    setOld(QStringLiteral("ShowToolTip"), QStringLiteral("True"));
    CorrectingPreferencesFormat();
    EXPECT_EQ(newValue(QStringLiteral("ShowToolTip")), QStringLiteral("1"));
    EXPECT_EQ(newValue(QStringLiteral("TipOfTheDayAtStart")), QStringLiteral("1")); // its default

    // The toolbar command turns tool tips off; the next start keeps that.
    setNew(QStringLiteral("ShowToolTip"), QStringLiteral("0"));
    CorrectingPreferencesFormat();
    EXPECT_EQ(newValue(QStringLiteral("ShowToolTip")), QStringLiteral("0"));
}

TEST_F(Preferences_, GarbageInEveryValueStillLoadsWithDefaults)
{
#define TARNWICK_GARBAGE(key, type, def, withFont) setNew(QStringLiteral(#key), QStringLiteral("garbage\u2603"));
    TARNWICK_PREFERENCES(TARNWICK_GARBAGE)
#undef TARNWICK_GARBAGE
    setOld(QStringLiteral("TipOfTheDayAtStart"), QStringLiteral("garbage"));

    CorrectingPreferencesFormat();
    IniPreferences();
    SaveVersion();
    EXPECT_EQ(ErrorHandling::ErrReportText(), QString());
    EXPECT_EQ(FontNamePref, QStringLiteral("garbage\u2603")); // any text is a font name
#define TARNWICK_EXPECT_DEFAULT(key, type, def, withFont) \
    if (QStringLiteral(#key) != QStringLiteral("FontName")) { \
        EXPECT_EQ(key##Pref, type(def)) << #key; \
    }
    TARNWICK_PREFERENCES(TARNWICK_EXPECT_DEFAULT)
#undef TARNWICK_EXPECT_DEFAULT

    // Out-of-range numbers are garbage too.
    setNew(QStringLiteral("AnimationSpeed"), QStringLiteral("99999"));
    IniPreferences();
    EXPECT_EQ(AnimationSpeedPref, 300);
}

TEST_F(Preferences_, AGarbledFileStillStarts)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[PreferencesNew]\nShowToolTip\n\x01\x02=\"never closed\nAnimationSpeed=12\n[Preferences\n");
    f.close();
    CorrectingPreferencesFormat();
    IniPreferences();
    SaveVersion();
    EXPECT_TRUE(ShowToolTipPref);
    EXPECT_EQ(AnimationSpeedPref, 300);
    EXPECT_EQ(VersionMajor.read(), AppInfo::versionMajor());
}

} // namespace
