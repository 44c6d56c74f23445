#pragma once
// Drags with the mouse, as a user drags: a plain press, moves and release through the window
// system (a splitter's handle, the edge between two panes), and drags through Qt's own drag
// and drop. The offscreen platform,
// on which the window tests run, ends every drag at once without a drop; the minimal platform
// runs Qt's drag with its own loop. A test that drags runs itself again in a child process
// there:
//
//     if (!MouseDrags::dragsRun()) {
//         EXPECT_EQ(MouseDrags::runWhereDragsRun("Suite.Name"), 0);
//         return;
//     }

#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

namespace MouseDrags {

// Whether a drag runs on this process's platform.
bool dragsRun();

// Runs the test "Suite.Name" of this test program in a child process on the minimal platform;
// the child's exit code (0 when the test passed).
int runWhereDragsRun(const QString& testName);

// A drag with the left button through the window system, as the mouse gives it: the pointer
// comes to from, goes down, moves in two steps that the window follows, and comes up at to.
// Points are in the coordinates of the widget on.
void dragThroughWindow(QWidget* on, QPoint from, QPoint to);

// Presses the left button at start on source (a view's viewport), moves past the drag
// distance so that the view starts its drag, then, inside the drag's loop, moves the pointer
// over target and releases the button there. The point on target is asked for once the drag
// runs, after the views did what the press made them do.
void dragWithMouse(QWidget* source, QPoint start, QWidget* target, const std::function<QPoint()>& end);

} // namespace MouseDrags
