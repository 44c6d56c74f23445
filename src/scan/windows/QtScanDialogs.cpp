#include "scan/windows/QtScanDialogs.h"

#include "scan/windows/Form17.h"
#include "scan/windows/Form23.h"

#include <QApplication>

namespace {

QWidget* mainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w->objectName() == QLatin1String("Form1"))
            return w;
    }
    return nullptr;
}

} // namespace

void QtScanDialogs::showScanOptions()
{
    Form17 dialog(mainWindow());
    dialog.exec();
}

void QtScanDialogs::showManualEntry()
{
    Form23 dialog(mainWindow());
    dialog.exec();
}

void QtScanDialogs::install()
{
    static QtScanDialogs dialogs;
    ScanDialogs::install(&dialogs);
}
