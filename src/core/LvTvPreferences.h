#pragma once
// Which lists and trees of a window take the list and tree preferences (the font chosen in
// the options dialog and large icons), by the window's name. The window half that sets them
// is UserSettings::ApplyPreferencesToLvTv (windows/UserSettingsLvTv.h).

#include <QString>

#include <vector>

namespace UserSettings {

// The icons a control takes with the large-icon preference: those of the file lists and
// folder trees, those of the category trees and the disk lists, or none (it keeps its own).
enum class LvTvIcons { Files, Disks, Own };

struct LvTvControl {
    QString name; // the control's object name inside the window
    LvTvIcons icons;
};

// The controls of the window named windowName (exact case); none for a window without lists
// or trees of that kind. diskMode: the report wizard reports on the disk list.
std::vector<LvTvControl> LvTvControls(const QString& windowName, bool diskMode = false);

// The side of a control's icons in pixels: 32 with the large-icon preference, else 16.
int LvTvIconSide(bool large);

} // namespace UserSettings
