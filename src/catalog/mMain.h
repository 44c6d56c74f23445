#pragma once
// Start-up of the program, and the main window's visibility in the tray.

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

} // namespace mMain
