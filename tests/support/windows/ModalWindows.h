#pragma once
// The person in front of the modal windows that come up while a test runs a command: each new
// modal window is recorded when the program shows it, and handed once to an answer, from the
// event loop, when it is the active modal window (so the answer may click a button that opens
// another modal window, which is handed over in its turn). A window that is still up long after
// its answer has run is closed and fails the test, so a window that cannot be closed never hangs
// the run. An answer may start a run of its own: the windows that come up meanwhile are that
// run's.

#include <QStringList>

#include <functional>

class QWidget;

namespace ModalWindows {

// Runs opener; returns the object names of the modal windows that came up meanwhile, in the
// order the program showed them (a modal window that was already up is none of them).
QStringList whileRunning(const std::function<void()>& opener, const std::function<void(QWidget*)>& answer,
                         int timeoutMs = 10000);

// The answer that closes a window as Esc does.
void pressEscape(QWidget* window);

// Runs act from the event loop once ready() holds, looking every 50 ms, while window is up. For
// an answer to a window that first works with events let through (a scan runs inside its
// dialog's first activation): act then runs after that work, never inside it.
void whenReady(QWidget* window, const std::function<bool()>& ready, const std::function<void()>& act);

} // namespace ModalWindows
