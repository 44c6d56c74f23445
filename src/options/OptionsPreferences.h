#pragma once
// What the options dialog (OptionsDialog) shows and stores of the preferences: the state of its boxes,
// options, slider and list, read from the preference values (Ini) and stored back into them
// and into section PreferencesNew (SavePreferences).

#include <QString>
#include <QtGlobal>

#include <optional>

namespace Options {

// The dialog's controls, one member per preference it shows.
struct PreferenceBoxes {
    bool TipOfTheDayAtStart = true;
    bool BDSizeOnTitle = false;
    bool ShowFolderSize = true;
    bool DuplicateWarning = true;
    bool DeleteDiskWarning = true;
    bool SaveWindowLocation = true;
    bool SaveWindowSize = true;
    bool LvTvLargeIcons = false;
    int ToolbarTheme = 1; // 0 or 1
    int AppTheme = 0;     // 0 to 15
    bool ShowToolTip = true;
    bool ShowLargeIcons = true;
    bool LockToolbar = false;
    bool PaneCategories = true;
    bool PaneDisks = true;
    bool PaneDiskContents = true;
    bool ShowStatusbar = true;
    bool FlatToolbar = false;
    bool MinimizeToTray = false;
    bool WindowAnimation = false;
    int AnimationSlider = 7; // 0 (slow) to 10 (fast)
    bool AutoScan = false;
    int FileDoubleClick = 0; // 0 to 2
};

// A font chosen with the Fonts button.
struct ChosenFont {
    QString name;
    bool italic = false;
    bool bold = false;
    bool strikethru = false;
    bool underline = false;
    double size = 0; // points, four decimal places
};

constexpr int AppThemeCount = 16;
constexpr int ToolbarThemeCount = 2;
constexpr int FileDoubleClickCount = 3;

// The slider's position for a fade time: (1000 - speed) / 100 rounded to the nearest whole
// number, a half to the even one, kept within 0 to 10; and the time of a position.
int AnimationSliderPosition(qint16 speed);
qint16 AnimationSpeedOf(int position);

// Ini: the boxes as the preference values set them. A stored number that no control offers
// (a skin outside 0 to 15, a toolbar theme outside 0 and 1, a double-click action outside
// 0 to 2) shows its default instead, so the dialog still opens whole and OK stores a value
// the program knows.
PreferenceBoxes LoadPreferenceBoxes();

// SavePreferences: sets the preference values from the boxes (and the font when one was
// chosen), then writes their keys in one batch. Nothing is written for the fade option.
void SavePreferences(const PreferenceBoxes& boxes, const std::optional<ChosenFont>& font);

} // namespace Options
