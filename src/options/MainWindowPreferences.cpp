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
#include "state/CommandNumbers.h"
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
    check(cmd(CommandId::ViewToolTips), ShowToolTipPref);
    look->setLargeToolbarIcons(ShowLargeIconsPref);
    check(cmd(CommandId::ViewLargeToolbarIcons), ShowLargeIconsPref);
    check(cmd(CommandId::ViewLockToolbars), LockToolbarPref);
    look->setToolbarsLocked(LockToolbarPref);
    const bool panes[3] = {PaneCategoriesPref, PaneDisksPref, PaneDiskContentsPref};
    for (int id = 1; id <= 3; ++id) {
        ERR_LINE;
        check(cmd(CommandId::ViewPaneCategories) + id - 1, panes[id - 1]);
        look->setPaneShown(id, panes[id - 1]);
    }
    ERR_LINE;
    check(cmd(CommandId::ViewStatusBar), ShowStatusbarPref);
    look->setStatusBarVisible(ShowStatusbarPref);
    look->relayout();
}

} // namespace MainWindowPreferences
