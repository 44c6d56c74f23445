// The commands that add a disk: they open the dialogs through which a disk is scanned or
// entered by hand, and return when the dialog has closed.

#include "scan/Scanner.h"

#include "base/ErrorHandling.h"
#include "scan/ScanDialogs.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "state/MainFormFrame.h"

namespace Scanner {

void AddNewDisk()
{
    ErrScope err("Scanner.AddNewDisk");
    // A catalog open for reading only takes no disk, also not from a medium inserted while
    // the main window is hidden.
    if (ReadOnlyMode)
        return;
    ERR_LINE;
    if (ScanDialogs* dialogs = ScanDialogs::current())
        dialogs->showScanOptions();
}

void AddNewDiskManually()
{
    ErrScope err("Scanner.AddNewDiskManually");
    if (ReadOnlyMode)
        return;
    ERR_LINE;
    if (ScanDialogs* dialogs = ScanDialogs::current())
        dialogs->showManualEntry();
}

void AddNewDiskMain()
{
    ErrScope err("Scanner.AddNewDiskMain");
    ERR_LINE;
    const MainFormFrame* frame = MainFormFrame::current();
    const QString mode = frame ? frame->commandParameter(cmd(CommandId::TbAdd)) : QString();
    ERR_LINE;
    if (mode == AddModeScan)
        AddNewDisk();
    else
        AddNewDiskManually();
}

} // namespace Scanner
