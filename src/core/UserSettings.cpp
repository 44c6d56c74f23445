#include "core/UserSettings.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"

#include <cmath>
#include <string_view>

namespace {

using SettingsStore::Section::Preferences;
using SettingsStore::Section::PreferencesNew;

// The text that stands for a missing key in the old and the new section.
const QString Missing = QStringLiteral("no");

} // namespace

namespace UserSettings {

void CorrectingPreferencesFormat()
{
    ErrScope err("UserSettings.CorrectingPreferencesFormat");
    ERR_LINE;
    SettingsStore::Batch batch;
    const QString& marker = Pref::TipOfTheDayAtStart.key();
    const QString oldValue = SettingsStore::read(Preferences, marker, Missing);
    ERR_LINE;
    const QString newValue = SettingsStore::read(PreferencesNew, marker, Missing);
    if (oldValue == Missing || newValue != Missing)
        return;

    // The old keys in the order they are copied; the font keys and LvTvLargeIcons were never
    // in the old section. The old section itself stays as it is.
    const QString keys[] = {
        Pref::TipOfTheDayAtStart.key(), Pref::BDSizeOnTitle.key(),     Pref::ShowFolderSize.key(),
        Pref::DuplicateWarning.key(),   Pref::DeleteDiskWarning.key(), Pref::SaveWindowLocation.key(),
        Pref::SaveWindowSize.key(),     Pref::ToolbarTheme.key(),      Pref::AppTheme.key(),
        Pref::ShowToolTip.key(),        Pref::ShowLargeIcons.key(),    Pref::LockToolbar.key(),
        Pref::PaneCategories.key(),     Pref::PaneDisks.key(),         Pref::PaneDiskContents.key(),
        Pref::ShowStatusbar.key(),      Pref::FlatToolbar.key(),       Pref::MinimizeToTray.key(),
        Pref::WindowAnimation1.key(),   Pref::AnimationSpeed.key(),    Pref::AutoScan.key(),
        Pref::CategoryNormalMode.key(), Pref::FileDoubleClick.key(),   Pref::TipOfTheDayCurrent.key(),
        Pref::TipOfTheDayShowAll.key(), QStringLiteral("MainLeft"),    QStringLiteral("MainTop"),
        QStringLiteral("WindowState"),
    };
    for (const QString& key : keys) {
        ERR_LINE;
        CorrectingPreferencesFormatWork(SettingsStore::read(Preferences, key, Missing), key);
    }

    // An old TipOfTheDayAtStart that does not convert writes nothing, and the copy would then
    // run again at every start, over the values changed since. Its default marks the
    // migration as done; the key would take that default anyway.
    ERR_LINE;
    if (SettingsStore::read(PreferencesNew, marker, Missing) == Missing)
        Pref::TipOfTheDayAtStart.write(Pref::TipOfTheDayAtStart.defaultValue());
    ERR_LINE;
    batch.commit();
}

void CorrectingPreferencesFormatWork(const QString& pTemp, const QString& pKey)
{
    ErrScope err("UserSettings.CorrectingPreferencesFormatWork(pTemp,pKey)", pTemp, pKey);
    ERR_LINE;
    if (pTemp == Missing)
        return;
    if (SettingsStore::isNumberText(pTemp)) {
        ERR_LINE;
        SettingsStore::write(PreferencesNew, pKey, pTemp);
        return;
    }
    const QString upper = pTemp.toUpper();
    if (upper == QLatin1String("TRUE") || upper == QLatin1String("FALSE")) {
        ERR_LINE;
        SettingsStore::write(PreferencesNew, pKey, SettingsStore::flagText(upper == QLatin1String("TRUE")));
    }
}

void IniPreferences()
{
    ErrScope err("UserSettings.IniPreferences");
    ERR_LINE;
    const SettingsStore::Batch batch; // one reading of the file for all keys
    // A key read only with a font name keeps its value while no font name is set.
#define TARNWICK_LOAD_PREFERENCE(key, type, def, withFont) \
    if (!(withFont) || !FontNamePref.isEmpty()) { \
        ERR_LINE; \
        key##Pref = Pref::key.read(); \
    } \
    if constexpr (std::string_view(#key) == "DuplicateWarning") \
        DeleteDiskWarningPref = true;
    TARNWICK_PREFERENCES(TARNWICK_LOAD_PREFERENCE)
#undef TARNWICK_LOAD_PREFERENCE
    // The size is kept with four decimal places.
    FontSizePref = std::round(FontSizePref * 10000) / 10000;
}

void SaveVersion()
{
    ErrScope err("UserSettings.SaveVersion");
    ERR_LINE;
    SettingsStore::Batch batch;
    VersionMajor.write(AppInfo::versionMajor());
    ERR_LINE;
    VersionMinor.write(AppInfo::versionMinor());
    ERR_LINE;
    VersionRevision.write(AppInfo::versionRevision());
    ERR_LINE;
    AppPath.write(AppInfo::programFolder());
    ERR_LINE;
    batch.commit();
}

} // namespace UserSettings
