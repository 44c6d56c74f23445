// The program's entry point: installs the real windows and dialogs, runs the start-up
// sequence, and then the message loop while a window is open.

#include "app/WindowLayers.h"
#include "base/AppInfo.h"
#include "base/ErrorReport.h"
#include "catalog/Program.h"
#include "core/ErrorEnvironment.h"
#include "core/windows/DesktopLook.h"
#include "core/windows/QtPrompts.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {

// Start-up leaves a window open unless it ended the program: the main window, or, after an
// error before the main window existed, the program-error window, whose closing ends it.
bool aWindowIsOpen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* w) { return w->isVisible(); });
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(AppInfo::AppTitle);
    QCoreApplication::setApplicationName(AppInfo::AppTitle);
    QCoreApplication::setApplicationVersion(AppInfo::versionText());
    DesktopLook::apply();

    QtPrompts prompts;
    QtFileDialogs fileDialogs;
    Prompts::setPresenter(&prompts);
    FileDialogs::setPresenter(&fileDialogs);
    WindowLayers::install();
    ErrSetEnvironmentBlock(&ErrEnvironmentBlock);

    Program::Main(QCoreApplication::arguments(), AppInfo::programFolder());
    if (!aWindowIsOpen())
        return 0;
    return app.exec();
}
