#pragma once
// What logic outside the main window needs of its frame: hiding it in the tray, showing it
// again and bringing it to the front, its title, its commands and the windows it owns. The
// main window installs itself while it exists, so the procedures that use it stay free of
// widgets and can be tested without a window.

#include "base/Installable.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

class MainFormFrame : public Installable<MainFormFrame> {
public:
    virtual ~MainFormFrame() = default;

    // The desktop has a notification area that can hold the program's tray icon.
    virtual bool trayAvailable() const = 0;
    virtual void hideMainForm() = 0;
    virtual void showMainForm() = 0;
    virtual bool mainFormVisible() const = 0;
    // Sets the window state: vbNormal, vbMinimized or vbMaximized.
    virtual void setMainFormState(qint16 state) = 0;
    virtual void removeTrayIcon() = 0;
    // Brings a minimized window back to the state it had before, in front of the other
    // windows, and gives it the focus.
    virtual void activateMainForm() = 0;
    // Whether the window takes a command now as its menus would: no modal window and no menu
    // is open over it and no long work is under way.
    virtual bool readyForCommands() const { return true; }

    // The access-mode commands: Full access (FullAccess) checked while readOnly is False, Read-only
    // access (ReadOnlyAccess) while it is True, the other one unchecked. A frame without these commands
    // ignores it.
    virtual void setAccessModeChecks(bool readOnly) { Q_UNUSED(readOnly); }
    // The read-only restrictions of the main window: its editing commands enabled exactly while
    // ReadOnlyMode is False, nothing while no catalog is usable.
    virtual void RORestrictions() { }

    // The window's title.
    virtual void setCaption(const QString& caption) { Q_UNUSED(caption); }
    // The identifiers of the window's commands (menus, toolbars, context menus), and
    // enabling one of them.
    virtual QList<qint32> commandIds() const { return {}; }
    virtual void setCommandEnabled(qint32 id, bool enabled)
    {
        Q_UNUSED(id);
        Q_UNUSED(enabled);
    }
    // The check mark of a command, shown in every menu and toolbar that holds it; a frame
    // without the command ignores it (and tells it unchecked).
    virtual void setCommandChecked(qint32 id, bool checked)
    {
        Q_UNUSED(id);
        Q_UNUSED(checked);
    }
    virtual bool commandChecked(qint32 id) const
    {
        Q_UNUSED(id);
        return false;
    }
    // The caption of a command (the Categories menu and its search command follow the tree).
    virtual void setCommandCaption(qint32 id, const QString& caption)
    {
        Q_UNUSED(id);
        Q_UNUSED(caption);
    }
    // The picture a command shows in the window's menus and toolbars, which the menus of the other
    // windows that offer the command show too; none for a command without one.
    virtual QIcon commandIcon(qint32 id) const
    {
        Q_UNUSED(id);
        return {};
    }
    // Shows or hides a command (a drive-type button).
    virtual void setCommandVisible(qint32 id, bool visible)
    {
        Q_UNUSED(id);
        Q_UNUSED(visible);
    }
    // The parameter a command carries (the key word of a toolbar button, the add mode of the
    // add button); empty for a command without one.
    virtual QString commandParameter(qint32 id) const
    {
        Q_UNUSED(id);
        return {};
    }
    // Recent-catalog command n (1 to 20): its caption, and whether it is shown.
    virtual void setRecentCatalogCommand(int n, const QString& caption, bool visible)
    {
        Q_UNUSED(n);
        Q_UNUSED(caption);
        Q_UNUSED(visible);
    }
    // MenuUpdate: enables and checks the commands by the disk list's selection and the focused
    // control, and ends with the read-only restrictions.
    virtual void MenuUpdate() { }
    // StartupTip: the tip of the day, modal over the main window, when ShowTip is True or
    // TipOfTheDayAtStartPref is on; returns when it has closed.
    virtual void StartupTip(bool ShowTip) { Q_UNUSED(ShowTip); }
    // Unloads the main window: its closing sequence saves the window's settings, closes the
    // catalog and ends the program.
    virtual void unloadMainForm() { }
    // The options dialog, not modal and owned by the main window, opened on its catalog page
    // with the notice that the catalog cannot be found, where the user can open or create one.
    virtual void showOptionsDatabaseNotFound() { }
    // The File menu's New and Open, as the options dialog's catalog page runs them, and Open
    // with the path given instead of chosen (a catalog a later start of the program handed
    // over). A frame without a File menu ignores them.
    virtual void newCatalogFile() { }
    virtual void openCatalogFile() { }
    virtual void openCatalogPath(const QString& path) { Q_UNUSED(path); }

    // Creates the main window and shows it, not modal and without an owner; it installs
    // itself. The window layer provides the loader; without one no window is made.
    static void Load();
    static void setLoader(std::function<void()> loader);
};

// Window states as the program stores them.
constexpr qint16 vbNormal = 0;
constexpr qint16 vbMinimized = 1;
constexpr qint16 vbMaximized = 2;
