#pragma once
// The real report wizard behind ReportWindows, over the main window.

#include "reports/ReportWindows.h"

class QtReportWindows : public ReportWindows {
public:
    void ReportWindow(bool DiskMode) override;

    // Makes the logic open the wizard for as long as the program runs.
    static void install();
};
