#pragma once
// The single-instance rule: a second start hands over to the instance that already runs
// for this user, which brings its main window to the front and opens the catalog that the
// second start was given, as File > Open does.

#include <QString>

namespace PreviousInstance {

// True when another instance of the program runs for this user. Otherwise this process
// becomes the running instance: from now on a later start can ask it to raise its window.
bool PrevInstance();

// Asks the running instance to bring its main window to the front, and to open the catalog
// at path (absolute) when one is given. An instance that cannot be reached is no error: this
// start ends all the same.
void ShowPrevInstance(const QString& path = QString());

// Brings this instance's main window to the front: back from the tray when it is hidden
// there, restored when it is minimized.
void RaiseMainForm();

// What a later start asked for: the main window raised, then the catalog at path opened as
// File > Open opens it (the login when it has a password), as soon as the window takes a
// command (not while a modal window, a menu or long work holds it). Of several such requests
// the last one is opened. Without a main window nothing is opened.
void OpenRequested(const QString& path);

// This process has no main window (any more): later starts no longer hand over to it but
// decide anew, so none of them ends for a process that cannot show a window.
void release();

// Tests: the folder that holds the socket (the user's runtime folder unless set), and
// forgetting the decision so the next PrevInstance decides again.
void setSocketFolder(const QString& folder);
void reset();

} // namespace PreviousInstance
