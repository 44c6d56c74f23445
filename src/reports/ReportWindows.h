#pragma once
// The report wizard as the main window's commands open it (the Tools menu's report command
// and the main toolbar's report button). The window layer installs the real wizard while the
// program runs; tests install a stand-in that records what was asked. Without one nothing is
// shown.

#include "base/Installable.h"

class ReportWindows : public Installable<ReportWindows> {
public:
    virtual ~ReportWindows() = default;

    // A new report wizard, shown modally over the main window and released when it has closed;
    // returns then. DiskMode is the source it is opened for; the wizard starts on the disk list
    // whatever it is.
    virtual void ReportWindow(bool DiskMode) = 0;
};

namespace Reports {

// Opens the report wizard through the installed ReportWindows; nothing without one.
void ReportWindow(bool DiskMode);

} // namespace Reports
