// The program's entry point: installs the real windows and dialogs, runs the start-up
// sequence, and then the message loop while the program lives.

#include "app/ProgramLoop.h"
#include "app/WindowLayers.h"
#include "base/AppInfo.h"
#include "base/ErrorReport.h"
#include "catalog/Program.h"
#include "core/ErrorEnvironment.h"
#include "core/windows/DesktopLook.h"
#include "core/windows/QtPrompts.h"

#include <QApplication>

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
    return ProgramLoop::run();
}
