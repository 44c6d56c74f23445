#pragma once
// The real windows behind OpticalDialogs: the match chooser and the failure dialog over the
// window that is active (the scan dialog), the drive chooser over the main window.

#include "optical/OpticalDialogs.h"

class OpticalWindows : public OpticalDialogs {
public:
    QString OpenCDDBDialog() override;
    qint16 ShowCDDBFailure() override;
    void ShowDriveChooser(bool pEject, bool pFromTray) override;

    // Makes the logic open these windows for as long as the program runs.
    static void install();
};
