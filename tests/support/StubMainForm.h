#pragma once
// A main window for tests of logic: its frame operations do nothing and it is always visible
// without a tray, so a test overrides only what it records.

#include "state/MainFormFrame.h"

class StubMainFormFrame : public MainFormFrame {
public:
    bool trayAvailable() const override { return false; }
    void hideMainForm() override { }
    void showMainForm() override { }
    bool mainFormVisible() const override { return true; }
    void setMainFormState(qint16) override { }
    void removeTrayIcon() override { }
    void activateMainForm() override { }
};
