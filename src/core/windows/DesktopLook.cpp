#include "core/windows/DesktopLook.h"

#include <QApplication>
#include <QIcon>

namespace DesktopLook {

void apply()
{
    QGuiApplication::setDesktopFileName(DesktopEntry);
    QIcon::setFallbackThemeName(FallbackTheme);
    // The installed icon follows the desktop's theme; the built-in one stands in when the
    // program runs from its build folder.
    QApplication::setWindowIcon(QIcon::fromTheme(IconName, QIcon(BuiltInIcon)));
}

} // namespace DesktopLook
