#pragma once
// The look of the main window that the preferences set (ApplyPreferences): the lists' and
// trees' font and icons, the skin, the toolbar theme, the bars, the panes and the status bar.
// The main window installs it while it exists; logic tests install a recording stand-in.
// The check marks of the View commands go through MainFormFrame.

#include "base/Installable.h"

#include <QFont>
#include <QtGlobal>

class MainFormLook : public Installable<MainFormLook> {
public:
    virtual ~MainFormLook() = default;

    // The lists and trees take the list and tree preferences (ApplyPreferencesToLvTv).
    virtual void applyListPreferences() = 0;
    // The window is drawn with the loaded skin (true) or by the desktop style.
    virtual void applySkin(bool skinned) = 0;
    // The command bars' and docking panes' themes (ToolbarThemeFor).
    virtual void setToolbarTheme(qint32 commandBars, qint32 panes) = 0;
    virtual void setToolTips(bool shown) = 0;
    virtual void setLargeToolbarIcons(bool large) = 0;
    virtual void setToolbarsLocked(bool locked) = 0;
    // Pane 1 (the category tree), 2 (the disk list) or 3 (the disk contents).
    virtual void setPaneShown(int id, bool shown) = 0;
    virtual void setStatusBarVisible(bool visible) = 0;
    // Toolbar n: 1 Categories/Locations, 2 Disk types, 3 Main.
    virtual bool toolbarVisible(int n) const = 0;
    virtual void setToolbarVisible(int n, bool visible) = 0;
    // The font of the file list, from which the options dialog's font choice starts.
    virtual QFont fileListFont() const = 0;
    // The window lays its bars and panes out again.
    virtual void relayout() = 0;
};
