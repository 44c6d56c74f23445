#pragma once
// Applying the preferences to the main window: at its loading, and after OK or Apply in the
// options dialog.

#include <QtGlobal>

// The theme number last given to the main window's command bars (2 or 3; 0 before any);
// windows with command bars of their own take it when they build them.
inline qint32 CommandBarsTheme = 0;

namespace MainWindowPreferences {

// Brings the main window (MainFormLook, MainFormFrame) in line with the preferences: the
// lists' and trees' font and icons, the folder sizes in its file list, the skin and the
// toolbar theme (each loaded only when its preference differs from the old number the
// caller names; -1 loads both), tool tips, large buttons, locked toolbars, the three panes and
// the status bar, with the check marks of their View commands. pFromStart: the call of the
// main window's loading. Without a main window only the skin and theme state change.
void ApplyPreferences(bool pFromStart, qint16 oldToolbarTheme, qint16 oldAppTheme);

} // namespace MainWindowPreferences
