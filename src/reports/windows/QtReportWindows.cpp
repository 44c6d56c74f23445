#include "reports/windows/QtReportWindows.h"

#include "reports/windows/ReportWizard.h"

#include <QApplication>
#include <QWidget>

void QtReportWindows::ReportWindow(bool DiskMode)
{
    QWidget* owner = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MainWindow"))
            owner = w;
    ReportWizard::ReportWindow(DiskMode, owner);
}

void QtReportWindows::install()
{
    static QtReportWindows windows;
    ReportWindows::install(&windows);
}
