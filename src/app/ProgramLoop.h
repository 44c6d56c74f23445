#pragma once
// The program's message loop after start-up. The program lives as long as its main window:
// only the main window's closing (File > Exit, the tray menu's Exit, its close box) ends it,
// after the closing has saved what it saves. A window that closes while the main window is
// hidden in the tray (a message, a chooser, the search window) is then the last one shown, and
// leaves the program running in the tray. When start-up failed before the main window
// existed, the error window it left ends the program as it closes.

namespace ProgramLoop {

// Runs the loop until the program ends and gives its exit code; 0 at once when start-up
// left no window open.
int run();

} // namespace ProgramLoop
