#include "scan/windows/QtScanDialogs.h"

#include "core/windows/WindowParts.h"
#include "scan/windows/ManualEntryDialog.h"
#include "scan/windows/ScanOptionsDialog.h"

#include <QApplication>

namespace {

using WindowParts::mainWindow;

} // namespace

void QtScanDialogs::showScanOptions()
{
    ScanOptionsDialog dialog(mainWindow());
    dialog.exec();
}

void QtScanDialogs::showManualEntry()
{
    ManualEntryDialog dialog(mainWindow());
    dialog.exec();
}

void QtScanDialogs::install()
{
    static QtScanDialogs dialogs;
    ScanDialogs::install(&dialogs);
}
