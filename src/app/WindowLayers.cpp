#include "app/WindowLayers.h"

#include "access/AccessWindows.h"
#include "access/windows/QtAccessWindows.h"
#include "browse/windows/DiskBrowserWindow.h"
#include "core/windows/ProgramErrorDialog.h"
#include "mainwindow/windows/MainWindow.h"
#include "optical/windows/OpticalWindows.h"
#include "options/windows/QtOptionsWindows.h"
#include "properties/windows/QtPropertiesWindows.h"
#include "reports/windows/QtReportWindows.h"
#include "scan/windows/QtScanDialogs.h"
#include "search/windows/QtSearchWindows.h"
#include "trees/windows/QtTreeWindows.h"

namespace WindowLayers {

void install()
{
    static QtAccessWindows accessWindows;
    AccessWindows::install(&accessWindows);
    ProgramErrorDialog::installReportPresenter();
    MainWindow::installLoader();
    OpticalWindows::install();
    QtReportWindows::install();
    QtBrowseWindows::install();
    QtSearchWindows::install();
    QtTreeWindows::install();
    QtPropertiesWindows::install();
    QtScanDialogs::install();
    QtOptionsWindows::install();
}

} // namespace WindowLayers
