#include "options/MainWindowPreferences.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "core/UserSettings.h"
#include "core/WindowSkin.h"
#include "lists/FileListModel.h"
#include "lists/FileListWindow.h"
#include "lists/ListPanes.h"
#include "options/MainFormLook.h"
#include "options/Themes.h"
#include "state/MainFormFrame.h"

namespace MainWindowPreferences {

void ApplyPreferences(bool pFromStart, qint16 oldToolbarTheme, qint16 oldAppTheme)
{
    ErrScope err("MainWindowPreferences.ApplyPreferences(pFromStart,oldToolbarTheme,oldAppTheme)", pFromStart,
                 oldToolbarTheme, oldAppTheme);
    MainFormLook* const look = MainFormLook::current();
    MainFormFrame* const frame = MainFormFrame::current();
    ERR_LINE;
    if (look)
        look->applyListPreferences();
    ERR_LINE;
    if (Lists::FileListWindow* contents = ListPanes::currentContentsPane())
        contents->fileList().setShowFolderSize(ShowFolderSizePref);

    ERR_LINE;
    if (oldAppTheme != AppThemePref) {
        const Options::SkinChoice skin = Options::SkinFor(AppThemePref);
        if (skin.loads) {
            ERR_LINE;
            WindowSkin::LoadSkin(Options::SkinStyleSheetFile(skin));
            SkinLoaded = skin.applied;
        }
    }
    ERR_LINE;
    if (oldToolbarTheme != ToolbarThemePref) {
        const Options::ToolbarThemeChoice theme = Options::ToolbarThemeFor(ToolbarThemePref);
        if (theme.valid) {
            CommandBarsTheme = theme.commandBars;
            if (look)
                look->setToolbarTheme(theme.commandBars, theme.panes);
        }
    }
    if (!look)
        return;
    ERR_LINE;
    look->applySkin(SkinLoaded);
    const auto check = [frame](qint32 id, bool on) {
        if (frame)
            frame->setCommandChecked(id, on);
    };
    ERR_LINE;
    look->setToolTips(ShowToolTipPref);
    check(512, ShowToolTipPref);
    look->setLargeToolbarIcons(ShowLargeIconsPref);
    check(514, ShowLargeIconsPref);
    check(515, LockToolbarPref);
    look->setToolbarsLocked(LockToolbarPref);
    const bool panes[3] = {PaneCategoriesPref, PaneDisksPref, PaneDiskContentsPref};
    for (int id = 1; id <= 3; ++id) {
        ERR_LINE;
        check(516 + id, panes[id - 1]);
        look->setPaneShown(id, panes[id - 1]);
    }
    ERR_LINE;
    check(513, ShowStatusbarPref);
    look->setStatusBarVisible(ShowStatusbarPref);
    look->relayout();
}

} // namespace MainWindowPreferences
