#include "optical/windows/OpticalWindows.h"

#include "core/windows/WindowParts.h"
#include "optical/windows/CddbFailureDialog.h"
#include "optical/windows/CddbMatchDialog.h"
#include "optical/windows/DriveChooser.h"

#include <QApplication>

namespace {

using WindowParts::mainWindow;

// The window a dialog of the lookup belongs to: the one the user works in now.
QWidget* activeOwner()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return mainWindow();
}

} // namespace

QString OpticalWindows::OpenCDDBDialog()
{
    return CddbMatchDialog::OpenCDDBDialog(activeOwner());
}

qint16 OpticalWindows::ShowCDDBFailure()
{
    return CddbFailureDialog::ShowModal(activeOwner());
}

void OpticalWindows::ShowDriveChooser(bool pEject, bool pFromTray)
{
    DriveChooser::ShowModal(pEject, pFromTray, mainWindow());
}

void OpticalWindows::install()
{
    static OpticalWindows windows;
    OpticalDialogs::install(&windows);
}
