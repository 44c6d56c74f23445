#include "app/ProgramLoop.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace ProgramLoop {

namespace {

// Start-up leaves a window open unless it ended the program: the main window, or, after an
// error before the main window existed, the program-error window.
bool aWindowIsOpen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* w) { return w->isVisible(); });
}

} // namespace

int run()
{
    // The windows that end the program say so themselves; the toolkit's own rule, to end with
    // the last window shown, would end it without the main window's closing.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!aWindowIsOpen())
        return 0;
    return QApplication::exec();
}

} // namespace ProgramLoop
