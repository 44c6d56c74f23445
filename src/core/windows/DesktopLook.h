#pragma once
// How the program presents itself to the desktop: the name of its menu entry (which also
// ties its windows to the entry's icon in task bars), its own icon on every window, and
// the icon theme that gives the commands their pictures where the desktop's theme has none
// (a bare window manager has no theme at all).

#include <QString>

namespace DesktopLook {

// The name of the installed menu entry, "tarnwick.desktop", without its suffix.
inline const QString DesktopEntry = QStringLiteral("tarnwick");
// The program's icon in the hicolor theme, and the same picture built into the program.
inline const QString IconName = QStringLiteral("tarnwick");
inline const QString BuiltInIcon = QStringLiteral(":/icons/tarnwick.svg");
// The maintained icon theme behind the desktop's own, which the package depends on.
inline const QString FallbackTheme = QStringLiteral("breeze");

// Sets all three on the running application; call once, before the first window.
void apply();

} // namespace DesktopLook
