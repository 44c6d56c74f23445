#pragma once
// The dialogs through which a disk is added, as the add commands open them: the scan-options
// dialog (ScanOptionsDialog), from which scans are started, and the manual-entry dialog (ManualEntryDialog). The
// window layer installs the real dialogs while the program runs; tests install a stand-in
// that records what was opened. Without one, no dialog is shown.

#include "base/Installable.h"

#include <QString>

class ScanDialogs : public Installable<ScanDialogs> {
public:
    virtual ~ScanDialogs() = default;

    // Creates a new scan-options dialog (each time afresh, so that it loads its saved options
    // again), shows it modally with the main window as owner and releases it when it has
    // closed. Returns then, after any scans started from it.
    virtual void showScanOptions() = 0;
    // The same with the manual-entry dialog.
    virtual void showManualEntry() = 0;
};

// The add mode of the main toolbar's add button (TbAdd), which the button keeps as its
// parameter: a scan, or a disk entered by hand.
inline const QString AddModeScan = QStringLiteral("Scan");
inline const QString AddModeManually = QStringLiteral("Manually");
