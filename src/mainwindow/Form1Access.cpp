#include "mainwindow/Form1Access.h"

#include "access/AccessWindows.h"
#include "catalog/CatalogState.h"
#include "catalog/Program.h"
#include "core/ErrorHandling.h"
#include "core/InterfaceTexts.h"
#include "core/Prompts.h"
#include "mainwindow/MainFormFrame.h"

namespace Form1Access {

void ROSwitch()
{
    ErrScope err("Form1.ROSwitch");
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
    ErrScope err("Form1.SwithAccessMode(FullMode)", FullMode);
    ERR_LINE;
    if (Program::NeedPassword(true, FullMode)) {
        ERR_LINE;
        AccessWindows::Login(true, FullMode);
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
    ErrScope err("Form1.ApplyAccessState");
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
    ErrScope err("Form1.OpenAccessOptions");
    ERR_LINE;
    AccessWindows::AccessOptions();
}

} // namespace Form1Access
