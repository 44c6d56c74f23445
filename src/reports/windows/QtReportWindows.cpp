#include "reports/windows/QtReportWindows.h"

#include "core/windows/WindowParts.h"
#include "reports/windows/ReportWizard.h"

#include <QWidget>

void QtReportWindows::ReportWindow(bool DiskMode)
{
    ReportWizard::ReportWindow(DiskMode, WindowParts::mainWindow());
}

void QtReportWindows::install()
{
    static QtReportWindows windows;
    ReportWindows::install(&windows);
}
