#include "scan/windows/QtScanDialogs.h"

#include "core/windows/WindowParts.h"
#include "scan/windows/Form17.h"
#include "scan/windows/Form23.h"

#include <QApplication>

namespace {

using WindowParts::mainWindow;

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
