#pragma once
// What logic outside the main window needs of its frame: hiding it in the tray, showing it
// again and bringing it to the front. The main window installs itself while it exists, so
// the procedures that use it stay free of widgets and can be tested without a window.

#include <QtGlobal>

class MainFormFrame {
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

    // The access-mode commands: Full access (107) checked while readOnly is False, Read-only
    // access (108) while it is True, the other one unchecked. A frame without these commands
    // ignores it.
    virtual void setAccessModeChecks(bool readOnly) { Q_UNUSED(readOnly); }
    // The read-only restrictions of the main window: its editing commands enabled exactly while
    // ReadOnlyMode is False, nothing while no catalog is usable.
    virtual void RORestrictions() { }

    // The main window that exists now; nullptr before it is created and after it is gone.
    static MainFormFrame* current();
    static void install(MainFormFrame* frame);
    static void uninstall(MainFormFrame* frame);
};

// Window states as the program stores them.
constexpr qint16 vbNormal = 0;
constexpr qint16 vbMinimized = 1;
constexpr qint16 vbMaximized = 2;
