#pragma once
// A desktop of its own for the window tests that need what only a real X desktop gives: a
// window manager that frames, iconifies and restores windows in its own time, as on a user's
// desktop, and a system tray whose icon is a window of the program that takes the user's
// clicks. The offscreen platform has neither. Such a test runs itself again in a child process
// on a new X server (Xvfb) with openbox and, where asked, trayer, or a second X screen:
//
//     if (!VirtualDesktop::inside()) {
//         EXPECT_EQ(VirtualDesktop::run("Suite.Name", VirtualDesktop::WithTray), 0);
//         return;
//     }

#include <QPoint>
#include <QString>
#include <QtCore/qnamespace.h>

class QAction;
class QMenu;
class QWidget;
class QWindow;

namespace VirtualDesktop {

// WithSecondScreen: the server has a second X screen of 1024 x 768 beside the first one of
// 1600 x 1000, a desktop of its own with a window manager of its own; the child runs on the
// first, and secondScreen() names the display of the second.
enum Parts { WindowManager = 1, WithTray = 3, WithSecondScreen = 5 };

// Whether this process runs on such a desktop.
bool inside();

// Runs the test "Suite.Name" of this test program in a child process on a new desktop with
// the parts asked for; the child's exit code (0 when the test passed, -1 when the desktop
// could not be started or the child did not end in time). Each part is waited for until it
// has taken its place on the desktop, as long as a busy machine needs; a desktop that does
// not come up is started once more, and then the test fails naming the part that did not.
int run(const QString& testName, int parts = WindowManager, int timeoutMs = 150000);

// The display of the desktop's second X screen (":N.1"), for a program started there; empty
// without one.
QString secondScreen();

// Waits until the window manager has framed the window (its frame differs from its inside);
// false when it did not within a few seconds.
bool waitForFrame(QWidget* window);

// The title bar's minimize button of a window the window manager framed: the window manager is
// asked to iconify it (and the dialogs over it), and tells the program in its own time.
void minimize(QWidget* window);

// The window in which the tray shows the program's icon, once the tray has taken it in; none
// while the program shows no icon there.
QWindow* trayIconWindow();

// A real click of the X pointer on the program's tray icon (moved there first), as a user's click
// reaches the program: the toolkit drops it while a modal window blocks the icon. Never the
// second half of a double click. False when no icon shows.
bool clickTrayIcon(Qt::MouseButton button);

// The user's right click on the program's tray icon (clickTrayIcon), then the menu that the
// program opens for it, once it shows; null when no menu showed. The program makes its menu
// when the click reaches it, which on a busy machine is a while after the click.
QMenu* openTrayMenu();

// openTrayMenu, then a click on item in the menu; returns once the item's command has run (a
// modal window it opens has closed). False when no menu showed or the menu does not hold item.
bool chooseFromTrayMenu(QAction* item);

// A real click of the X pointer at a point of the screen (moved there first), where the
// desktop delivers it to whichever window shows there. False when the pointer could not be moved.
bool clickAt(QPoint onScreen, Qt::MouseButton button);

// A real drag of the X pointer with the left button, between two points of the screen, in
// small steps; the button comes up at the end inside the toolkit's drag, as a user's does.
// False when the pointer could not be moved.
bool dragPointer(QPoint from, QPoint to);

} // namespace VirtualDesktop
