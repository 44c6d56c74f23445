#pragma once
// The window placement of UserSettings: a window restores its placement from its settings
// section when it loads and saves it when it closes (the rules are WindowPlacement's). The
// program-error window keeps none; the notices only restore theirs.

class QWidget;

namespace UserSettings {

// Gives the window the program's window skin (or removes it), then restores its size (for
// the windows that keep one), its position and its window state. Without a stored position
// the window is centred over the main window, once more when it is shown and its layout has
// given it its real size; a stored position that lies off every screen is pulled into the
// nearest one. From then on the window is kept inside the available area of its screen when
// it is shown and when it grows (a window larger than the area is made smaller as far as it
// can be). Called while the window loads, before it is shown. The window is known by its
// object name ("SearchWindow").
void GetWindowConfig(QWidget* frm);
// Saves what the preferences ask for; called when the window closes, while it still has
// its placement.
void SaveWindowConfig(QWidget* frm);
// The usual unload of a dialog: saves its placement, then fades it out. An error is reported
// under the window's own unload name (unloadScope, a literal such as "StatisticsDialog.unloadWindow(Cancel)")
// and never keeps the window from closing.
void UnloadWindow(QWidget* frm, const char* unloadScope);
// Centres the window over the main window (over the screen when there is none) and pulls
// it into that screen. The main window itself stays where it is unless it reaches out of
// the screen; before it has a place of its own it is centred on the screen.
void CenterOwner(QWidget* frm);

} // namespace UserSettings
