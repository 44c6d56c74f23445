/*
 * Derives ReadOnlyMode from the file's and the access mode's states, then applies it to the
 * catalog and the main window. A switch runs the login, ROSwitch and ApplyAccessState in that
 * order, because the last reads what ROSwitch sets.
 */
#include "catalog/AccessModeCommands.h"

#include "access/AccessWindows.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "catalog/Program.h"
#include "state/CatalogState.h"
#include "state/MainFormFrame.h"

namespace AccessModeCommands {

void ROSwitch()
{
    ErrScope err("MainWindow.ROSwitch");
    ReadOnlyMode = FileReadOnly || AccessReadOnly;
    ERR_LINE;
    ApplyReadOnlyMode();
    if (MainFormFrame* frame = MainFormFrame::current()) {
        ERR_LINE;
        frame->setAccessModeChecks(ReadOnlyMode);
    }
}

void SwithAccessMode(bool FullMode)
{
    ErrScope err("MainWindow.SwithAccessMode(FullMode)", FullMode);
    ERR_LINE;
    if (Program::NeedPassword(true, FullMode)) {
        ERR_LINE;
        AccessWindows::Login(true, FullMode);
        // Returns before ROSwitch, so ReadOnlyMode and the checked command stay as they were.
        if (!LoginAccepted)
            return;
    }
    ERR_LINE;
    ROSwitch();
    ERR_LINE;
    ApplyAccessState();
}

void ApplyAccessState()
{
    ErrScope err("MainWindow.ApplyAccessState");
    // Holds when the file alone is the cause: AccessReadOnly False with FileReadOnly True.
    if (!AccessReadOnly && ReadOnlyMode) {
        ERR_LINE;
        Prompts::warning(lngOpenedReadOnly);
    }
    if (MainFormFrame* frame = MainFormFrame::current()) {
        ERR_LINE;
        frame->RORestrictions();
    }
}

void OpenAccessOptions()
{
    ErrScope err("MainWindow.OpenAccessOptions");
    ERR_LINE;
    AccessWindows::AccessOptions();
}

} // namespace AccessModeCommands
