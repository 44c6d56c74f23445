// The program's entry point: installs the real windows and dialogs, runs the start-up
// sequence, and then the message loop while a window is open.

#include "access/windows/QtAccessWindows.h"
#include "browse/windows/Form22.h"
#include "catalog/mMain.h"
#include "core/AppInfo.h"
#include "core/windows/Form11.h"
#include "core/windows/QtPrompts.h"
#include "mainwindow/windows/Form1.h"
#include "optical/windows/OpticalWindows.h"
#include "options/windows/QtOptionsWindows.h"
#include "properties/windows/QtPropertiesWindows.h"
#include "reports/windows/QtReportWindows.h"
#include "scan/windows/QtScanDialogs.h"
#include "search/windows/QtSearchWindows.h"
#include "trees/windows/QtTreeWindows.h"

#include <QApplication>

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

    QtPrompts prompts;
    QtFileDialogs fileDialogs;
    QtAccessWindows accessWindows;
    Prompts::setPresenter(&prompts);
    FileDialogs::setPresenter(&fileDialogs);
    AccessWindows::install(&accessWindows);
    Form11::installReportPresenter();
    Form1::installLoader();
    OpticalWindows::install();
    QtReportWindows::install();
    QtBrowseWindows::install();
    QtSearchWindows::install();
    QtTreeWindows::install();
    QtPropertiesWindows::install();
    QtScanDialogs::install();
    QtOptionsWindows::install();

    mMain::Main(QCoreApplication::arguments(), AppInfo::programFolder());
    if (!aWindowIsOpen())
        return 0;
    return app.exec();
}
