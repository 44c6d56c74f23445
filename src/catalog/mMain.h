#pragma once
// Start-up of the program, the access mode of an opened catalog, closing it at the end, and
// the main window's visibility in the tray.

#include "core/SettingsStore.h"

#include <QStringList>

namespace mMain {

// The catalog path given on the command line: the arguments joined by blanks with every
// double quote removed; empty when none was given.
QString commandLinePath(const QStringList& arguments);

// Whether the access mode wanted now has a password. The wanted mode: with pModeFromMenu, full
// access when pFullMode is True, else read-only; without it, the open catalog's default mode
// (DefaultIsFull; Null is read-only). True: the mode has a password and the caller shows the
// login window. False: it has none, and AccessReadOnly has been set for it.
bool NeedPassword(bool pModeFromMenu, bool pFullMode);

// Closes the open catalog and its workspace at the end of the program (or when the login at
// start-up is cancelled).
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

} // namespace mMain
