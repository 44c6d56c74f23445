#pragma once
// The preferences: one program-wide value per key of section PreferencesNew, named after
// the key with the ending Pref, loaded once at start-up by IniPreferences. Afterwards the
// values are the truth: a window that changes a preference sets the value and then writes
// its key (SavePreference). Also the one-time migration from the old section Preferences
// and the record of the running version.
//
// Start-up calls, in this order: CorrectingPreferencesFormat, IniPreferences, its own
// reading of VersionMajor and VersionMinor, SaveVersion.

#include "base/SettingsStore.h"

#include <QString>

// The preferences in the order IniPreferences reads them: key, type, default, and whether
// the key is read only when a font name is set. A missing key, or one whose text does not
// convert, takes the default.
#define TARNWICK_PREFERENCES(X) \
    X(TipOfTheDayAtStart, bool, true, false) \
    X(BDSizeOnTitle, bool, false, false) \
    X(ShowFolderSize, bool, true, false) \
    X(DuplicateWarning, bool, true, false) \
    X(SaveWindowLocation, bool, true, false) \
    X(SaveWindowSize, bool, true, false) \
    X(FontName, QString, QString(), false) \
    X(FontItalic, bool, false, true) \
    X(FontBold, bool, false, true) \
    X(FontStrikethru, bool, false, true) \
    X(FontUnderline, bool, false, true) \
    X(FontSize, double, 0.0, true) \
    X(LvTvLargeIcons, bool, false, false) \
    X(ToolbarTheme, qint16, 1, false) \
    X(AppTheme, qint16, 0, false) \
    X(ShowToolTip, bool, true, false) \
    X(ShowLargeIcons, bool, true, false) \
    X(LockToolbar, bool, false, false) \
    X(PaneCategories, bool, true, false) \
    X(PaneDisks, bool, true, false) \
    X(PaneDiskContents, bool, true, false) \
    X(ShowStatusbar, bool, true, false) \
    X(FlatToolbar, bool, false, false) \
    X(MinimizeToTray, bool, false, false) \
    X(AnimationSpeed, qint16, 300, false) \
    X(AutoScan, bool, false, false) \
    X(CategoryNormalMode, bool, false, false) \
    X(FileDoubleClick, qint16, 0, false)

// The program-wide values. Before IniPreferences runs each holds false, 0 or the empty
// text. FontSizePref is a point size with four decimal places; 0 means no size is stored
// (the controls keep their own).
#define TARNWICK_DECLARE_PREFERENCE(key, type, def, withFont) inline type key##Pref{};
TARNWICK_PREFERENCES(TARNWICK_DECLARE_PREFERENCE)
#undef TARNWICK_DECLARE_PREFERENCE

// The confirmation before a disk is deleted: on at every start, whatever is stored; only the
// options dialog changes it, for the rest of the run.
inline bool DeleteDiskWarningPref = false;
// The fade when a window closes: off at every start; only the options dialog switches it
// on, for the rest of the run.
inline bool WindowAnimationPref = false;

namespace UserSettings {

// The keys of section PreferencesNew.
namespace Pref {
#define TARNWICK_PREFERENCE_KEY(key, type, def, withFont) \
    inline const SettingsStore::Setting<type> key{SettingsStore::Section::PreferencesNew, QStringLiteral(#key), def};
TARNWICK_PREFERENCES(TARNWICK_PREFERENCE_KEY)
#undef TARNWICK_PREFERENCE_KEY

// Keys that IniPreferences does not read. The options dialog writes DeleteDiskWarning, the
// migration WindowAnimation1; neither is read back.
inline const SettingsStore::Setting<bool> DeleteDiskWarning{SettingsStore::Section::PreferencesNew,
                                                            QStringLiteral("DeleteDiskWarning"), true};
inline const SettingsStore::Setting<bool> WindowAnimation1{SettingsStore::Section::PreferencesNew,
                                                           QStringLiteral("WindowAnimation1"), false};
// The tip window's own keys, read each time it loads and written when it closes: the index
// of the last tip shown, and whether all tips are shown.
inline const SettingsStore::Setting<qint32> TipOfTheDayCurrent{SettingsStore::Section::PreferencesNew,
                                                               QStringLiteral("TipOfTheDayCurrent"), 0};
inline const SettingsStore::Setting<bool> TipOfTheDayShowAll{SettingsStore::Section::PreferencesNew,
                                                             QStringLiteral("TipOfTheDayShowAll"), true};
} // namespace Pref

// The version that ran last (read by start-up before SaveVersion) and the program's folder.
inline const SettingsStore::Setting<qint32> VersionMajor{SettingsStore::Section::Version, QStringLiteral("Major"), 0};
inline const SettingsStore::Setting<qint32> VersionMinor{SettingsStore::Section::Version, QStringLiteral("Minor"), 0};
inline const SettingsStore::Setting<qint32> VersionRevision{SettingsStore::Section::Version, QStringLiteral("Revision"),
                                                            0};
inline const SettingsStore::Setting<QString> AppPath{SettingsStore::Section::Path, QStringLiteral("AppPath"),
                                                     QString()};

// Sets a preference's value and then writes its key.
template <class T> void SavePreference(T& variable, const SettingsStore::Setting<T>& key, const T& value)
{
    variable = value;
    key.write(value);
}

// Copies the preferences of the old section Preferences into PreferencesNew, once: only
// while the old section has TipOfTheDayAtStart and the new one has not.
void CorrectingPreferencesFormat();
// Converts one old value and writes it under pKey of PreferencesNew: a number unchanged,
// True and False (any case) as "1" and "0"; "no" (missing) and any other text write nothing.
void CorrectingPreferencesFormatWork(const QString& pTemp, const QString& pKey);
// Loads the preferences into their program-wide values.
void IniPreferences();
// Records the running version and the program's folder.
void SaveVersion();

} // namespace UserSettings
