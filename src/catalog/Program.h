#pragma once
// Start-up of the program, the access mode of an opened catalog, closing it at the end, and
// the main window's visibility in the tray.

#include "base/SettingsStore.h"

#include <QStringList>

namespace Program {

// How start-up ended.
enum class StartupOutcome {
    // The system is not supported, or another instance runs and was asked to raise its
    // window: no window was opened and the process ends.
    Refused,
    // The catalog's start-up access mode has a password and the login was cancelled: the
    // catalog was closed, no window was opened and the process ends.
    LoginCancelled,
    // The main window runs without a catalog: every command that needs one is disabled. After
    // a failed opening the options dialog is open on its catalog page too.
    WithoutCatalog,
    // The main window runs with the catalog open, read-write or read-only by ReadOnlyMode.
    WithCatalog,
    // An unexpected error was reported and the remaining steps were skipped; what the steps
    // before it did stays. Before the main window existed the program-error window is the one
    // window left, and closing it ends the program.
    Failed,
};

// The start-up sequence: the interface texts, the system check, the single instance, the
// preferences, the removal of the work files that killed work left (WorkFiles), the catalog (the command line; else the
// most recent catalog; else "catalog.tnwc" in programFolder; else the default catalog, the only one that is created
// when missing), the login when the catalog's start-up mode has a password, the main window
// with the catalog's tree and disk list, the tip of the day and the upgrades that ask first.
// A catalog named on the command line, or made by this start, becomes the first entry of the
// recent list.
// A relative path on the command line is taken from the current folder. Settings that do not
// convert take their defaults, and a settings store that cannot be written does not stop
// it. A file-size limit makes writes fail (like a full disk) instead of ending the process.
// Runs once, on the UI thread, before the message loop.
StartupOutcome Main(const QStringList& arguments, const QString& programFolder);

// The catalog path given on the command line: the arguments joined by blanks with every
// double quote removed; empty when none was given.
QString commandLinePath(const QStringList& arguments);

// Whether the access mode wanted now has a password. The wanted mode: with pModeFromMenu, full
// access when pFullMode is True, else read-only; without it, the open catalog's default mode
// (DefaultIsFull; Null is read-only). True: the mode has a password and the caller shows the
// login window. False: it has none, and AccessReadOnly has been set for it.
bool NeedPassword(bool pModeFromMenu, bool pFullMode);

// Closes the open catalog and its workspace: at the end of the program, when the login at
// start-up is cancelled, and before the catalog file is compacted.
void Closing();

// True while the main window is shown, False while it is hidden in the tray.
inline bool MainFormVisible = false;
// The main window's state before it went to the tray (vbNormal or vbMaximized); its resize
// handler keeps it.
inline qint16 MainFormState = 0;

// Hides the main window in the tray. Refused when the desktop has no tray, where the
// window could not be brought back: it then stays as it is.
void MainFormHide();
// Brings the main window back from the tray in the state it had before.
void MainFormShow();

// The scan-options dialog's chosen preset (0 to 2 the fixed ones, 3 the user's own) and the
// user preset's "Disable CD autoplay" box, as that dialog stores them.
inline const SettingsStore::Setting<qint32> ScanPresets{SettingsStore::Section::ScanOptions, QStringLiteral("Presets"),
                                                        1};
inline const SettingsStore::Setting<qint32> ScanDisableAutoRun{SettingsStore::Section::ScanOptions,
                                                               QStringLiteral("DisableAutoRun"), 0};

// Whether the desktop's own handling of an inserted medium should be cancelled while the
// program scans it: 1 to cancel, 0 to let it run. The desktop does not ask on Linux, so
// nothing uses the answer here.
qint32 GetCDAutoplayFromPresets();

} // namespace Program
