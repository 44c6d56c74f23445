#pragma once
// The list and tree preferences on a window's views: the font chosen in the options dialog
// (when one is chosen) and the icon size of the large-icon preference.

class QWidget;

namespace UserSettings {

// Gives the lists and trees of frm (LvTvControls, by its object name) the preference font
// when FontNamePref is set, down to the views and column headers inside them, and their icon
// size by LvTvLargeIconsPref. A control the window does not have is skipped. diskMode: the
// report wizard on the disk list.
void ApplyPreferencesToLvTv(QWidget* frm, bool diskMode = false);

} // namespace UserSettings
