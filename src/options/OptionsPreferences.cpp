#include "options/OptionsPreferences.h"

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "core/UserSettings.h"

#include <algorithm>
#include <cmath>

namespace Options {

namespace {

int inRange(int value, int count, int fallback)
{
    return value >= 0 && value < count ? value : fallback;
}

} // namespace

int AnimationSliderPosition(qint16 speed)
{
    const double position = std::nearbyint((1000.0 - speed) / 100.0); // ties to even
    return int(std::clamp(position, 0.0, 10.0));
}

qint16 AnimationSpeedOf(int position)
{
    return qint16(1000 - 100 * position);
}

PreferenceBoxes LoadPreferenceBoxes()
{
    ErrScope err("Options.LoadPreferenceBoxes");
    namespace Pref = UserSettings::Pref;
    PreferenceBoxes b;
    b.TipOfTheDayAtStart = TipOfTheDayAtStartPref;
    b.BDSizeOnTitle = BDSizeOnTitlePref;
    b.ShowFolderSize = ShowFolderSizePref;
    b.DuplicateWarning = DuplicateWarningPref;
    b.DeleteDiskWarning = DeleteDiskWarningPref;
    b.SaveWindowLocation = SaveWindowLocationPref;
    b.SaveWindowSize = SaveWindowSizePref;
    b.LvTvLargeIcons = LvTvLargeIconsPref;
    b.ToolbarTheme = inRange(ToolbarThemePref, ToolbarThemeCount, Pref::ToolbarTheme.defaultValue());
    b.AppTheme = inRange(AppThemePref, AppThemeCount, Pref::AppTheme.defaultValue());
    b.ShowToolTip = ShowToolTipPref;
    b.ShowLargeIcons = ShowLargeIconsPref;
    b.LockToolbar = LockToolbarPref;
    b.PaneCategories = PaneCategoriesPref;
    b.PaneDisks = PaneDisksPref;
    b.PaneDiskContents = PaneDiskContentsPref;
    b.ShowStatusbar = ShowStatusbarPref;
    b.FlatToolbar = FlatToolbarPref;
    b.MinimizeToTray = MinimizeToTrayPref;
    b.WindowAnimation = WindowAnimationPref;
    b.AnimationSlider = AnimationSliderPosition(AnimationSpeedPref);
    b.AutoScan = AutoScanPref;
    b.FileDoubleClick = inRange(FileDoubleClickPref, FileDoubleClickCount, Pref::FileDoubleClick.defaultValue());
    return b;
}

void SavePreferences(const PreferenceBoxes& b, const std::optional<ChosenFont>& font)
{
    ErrScope err("Options.SavePreferences");
    namespace Pref = UserSettings::Pref;
    ERR_LINE;
    TipOfTheDayAtStartPref = b.TipOfTheDayAtStart;
    BDSizeOnTitlePref = b.BDSizeOnTitle;
    ShowFolderSizePref = b.ShowFolderSize;
    DuplicateWarningPref = b.DuplicateWarning;
    DeleteDiskWarningPref = b.DeleteDiskWarning;
    SaveWindowLocationPref = b.SaveWindowLocation;
    SaveWindowSizePref = b.SaveWindowSize;
    if (font) {
        FontNamePref = font->name;
        FontItalicPref = font->italic;
        FontBoldPref = font->bold;
        FontStrikethruPref = font->strikethru;
        FontUnderlinePref = font->underline;
        FontSizePref = std::round(font->size * 10000) / 10000;
    }
    LvTvLargeIconsPref = b.LvTvLargeIcons;
    ToolbarThemePref = qint16(b.ToolbarTheme);
    AppThemePref = qint16(b.AppTheme);
    ShowToolTipPref = b.ShowToolTip;
    ShowLargeIconsPref = b.ShowLargeIcons;
    LockToolbarPref = b.LockToolbar;
    PaneCategoriesPref = b.PaneCategories;
    PaneDisksPref = b.PaneDisks;
    PaneDiskContentsPref = b.PaneDiskContents;
    ShowStatusbarPref = b.ShowStatusbar;
    FlatToolbarPref = b.FlatToolbar;
    MinimizeToTrayPref = b.MinimizeToTray;
    WindowAnimationPref = b.WindowAnimation;
    AnimationSpeedPref = AnimationSpeedOf(b.AnimationSlider);
    AutoScanPref = b.AutoScan;
    FileDoubleClickPref = qint16(b.FileDoubleClick);

    ERR_LINE;
    SettingsStore::Batch batch;
    Pref::TipOfTheDayAtStart.write(TipOfTheDayAtStartPref);
    Pref::BDSizeOnTitle.write(BDSizeOnTitlePref);
    Pref::ShowFolderSize.write(ShowFolderSizePref);
    Pref::DuplicateWarning.write(DuplicateWarningPref);
    Pref::DeleteDiskWarning.write(DeleteDiskWarningPref);
    if (font) {
        Pref::FontName.write(FontNamePref);
        Pref::FontItalic.write(FontItalicPref);
        Pref::FontBold.write(FontBoldPref);
        Pref::FontStrikethru.write(FontStrikethruPref);
        Pref::FontUnderline.write(FontUnderlinePref);
        Pref::FontSize.write(FontSizePref);
    }
    Pref::LvTvLargeIcons.write(LvTvLargeIconsPref);
    Pref::SaveWindowLocation.write(SaveWindowLocationPref);
    Pref::SaveWindowSize.write(SaveWindowSizePref);
    Pref::ToolbarTheme.write(ToolbarThemePref);
    Pref::AppTheme.write(AppThemePref);
    Pref::ShowToolTip.write(ShowToolTipPref);
    Pref::ShowLargeIcons.write(ShowLargeIconsPref);
    Pref::LockToolbar.write(LockToolbarPref);
    Pref::PaneCategories.write(PaneCategoriesPref);
    Pref::PaneDisks.write(PaneDisksPref);
    Pref::PaneDiskContents.write(PaneDiskContentsPref);
    Pref::ShowStatusbar.write(ShowStatusbarPref);
    Pref::FlatToolbar.write(FlatToolbarPref);
    Pref::MinimizeToTray.write(MinimizeToTrayPref);
    Pref::AnimationSpeed.write(AnimationSpeedPref);
    Pref::AutoScan.write(AutoScanPref);
    Pref::FileDoubleClick.write(FileDoubleClickPref);
    ERR_LINE;
    batch.commit();
}

} // namespace Options
