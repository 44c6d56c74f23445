#pragma once
// The program's window skin: one Qt style sheet, loaded from a ".qss" file of the "Themes"
// folder, that the windows are drawn with while SkinLoaded is on. Applying it to a window
// and removing it is the window half (windows/WindowSkinWindows.h).

#include <QString>

// Windows are drawn with the loaded skin. Set when a skin is chosen from the preferences;
// every window that loads later follows it.
inline bool SkinLoaded = false;

namespace WindowSkin {

// Makes the style sheet of skinFile the loaded skin. An empty path is the empty skin, which
// draws windows as the desktop style does; so is a file that is missing or cannot be read
// (logged), since what was loaded is never examined.
void LoadSkin(const QString& skinFile);
// The style sheet of the loaded skin; empty for the empty skin and before any load.
QString loadedSkin();

} // namespace WindowSkin
