#pragma once
// The real windows behind ScanDialogs: the scan-options dialog and the manual entry dialog,
// modal over the main window.

#include "scan/ScanDialogs.h"

class QtScanDialogs : public ScanDialogs {
public:
    void showScanOptions() override;
    void showManualEntry() override;

    // Makes the add commands open these windows for as long as the program runs.
    static void install();
};
