#pragma once
// The options windows as the main window's commands open them: the options dialog (OptionsDialog),
// the catalog statistics (StatisticsDialog) and the Customize columns dialog (CustomizeColumnsDialog) of a list. The
// window layer installs the real windows while the program runs; tests install a stand-in
// that records what was asked. Without one nothing is shown.

#include "base/Installable.h"

class OptionsWindows : public Installable<OptionsWindows> {
public:
    virtual ~OptionsWindows() = default;

    // A new options dialog, modal over the main window; returns when it has closed.
    virtual void Preferences() = 0;
    // The options dialog that start-up shows when no catalog could be opened: not modal,
    // owned by the main window, opened on its catalog page with the notice that the catalog
    // cannot be found. Returns at once.
    virtual void PreferencesDatabaseNotFound() = 0;
    // A new statistics window, modal over the main window; returns when it has closed.
    virtual void Summary() = 0;
    // A new Customize columns dialog for the list listId (CustomizeFileList, CustomizeDiskList,
    // CustomizeSearchList), modal over the main window; returns when it has closed.
    virtual void CustomizeColumns(int listId) = 0;
};

namespace Options {

// The lists the Customize columns dialog works on.
constexpr int CustomizeFileList = 1;
constexpr int CustomizeDiskList = 2;
constexpr int CustomizeSearchList = 8;

// The windows through the installed OptionsWindows; nothing without one.
void Preferences();
void PreferencesDatabaseNotFound();
void Summary();
void CustomizeColumns(int listId);

} // namespace Options
