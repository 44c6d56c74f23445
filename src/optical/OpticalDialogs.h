#pragma once
// The windows of the optical drives and the CDDB lookup, as the logic opens them: the match
// chooser (CddbMatchDialog), the lookup's failure dialog (CddbFailureDialog) and the drive chooser (DriveChooser).
// The window layer installs the real windows while the program runs; tests install a
// stand-in that answers in advance. Without one no window is shown and each call gives the
// answer of a window closed at once.

#include "base/Installable.h"

#include <QString>

class OpticalDialogs : public Installable<OpticalDialogs> {
public:
    virtual ~OpticalDialogs() = default;

    // Shows the matches of Cddb::CDDBMatches modally over the active window and returns the
    // index of the one chosen, as decimal text.
    virtual QString OpenCDDBDialog() = 0;
    // Shows a new failure dialog modally over the active window and returns its iAction:
    // 1 Retry, 2 Ignore, 3 Cancel, 0 closed without a button.
    virtual qint16 ShowCDDBFailure() = 0;
    // Shows a new drive chooser modally over the main window: a click on a drive opens
    // (pEject) or closes its tray. pFromTray: opened from the tray icon's menu.
    virtual void ShowDriveChooser(bool pEject, bool pFromTray) = 0;
};
