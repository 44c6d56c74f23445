#include "reports/windows/QtReportWindows.h"

#include "reports/windows/Form15.h"

#include <QApplication>
#include <QWidget>

void QtReportWindows::ReportWindow(bool DiskMode)
{
    QWidget* owner = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MainWindow"))
            owner = w;
    Form15::ReportWindow(DiskMode, owner);
}

void QtReportWindows::install()
{
    static QtReportWindows windows;
    ReportWindows::install(&windows);
}
