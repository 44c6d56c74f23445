#pragma once
// The single-instance rule: a second start hands over to the instance that already runs
// for this user, which brings its main window to the front.

#include <QString>

namespace PreviousInstance {

// True when another instance of the program runs for this user. Otherwise this process
// becomes the running instance: from now on a later start can ask it to raise its window.
bool PrevInstance();

// Asks the running instance to bring its main window to the front. An instance that
// cannot be reached is no error: this start ends all the same.
void ShowPrevInstance();

// Brings this instance's main window to the front: back from the tray when it is hidden
// there, restored when it is minimized.
void RaiseMainForm();

// This process has no main window (any more): later starts no longer hand over to it but
// decide anew, so none of them ends for a process that cannot show a window.
void release();

// Tests: the folder that holds the socket (the user's runtime folder unless set), and
// forgetting the decision so the next PrevInstance decides again.
void setSocketFolder(const QString& folder);
void reset();

} // namespace PreviousInstance
