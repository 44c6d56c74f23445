#pragma once
// The size of the screen, for the error report.

#include <QString>

namespace ScreenSize {

// Width, "x" and height of the primary screen in pixels ("1920x1080"); "0x0" without one.
QString GetScreenResolution();

} // namespace ScreenSize
