#pragma once
// Start-up of the program, and the main window's visibility in the tray.

#include "core/SettingsStore.h"

#include <QStringList>

namespace mMain {

// The catalog path given on the command line: the arguments joined by blanks with every
// double quote removed; empty when none was given.
QString commandLinePath(const QStringList& arguments);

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
