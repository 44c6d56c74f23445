// The Help menu's own windows: the tip of the day (also at start-up) and the About box.

#include "core/ErrorHandling.h"
#include "mainwindow/mTips.h"
#include "mainwindow/windows/Form1.h"
#include "mainwindow/windows/Form10.h"
#include "mainwindow/windows/Form9.h"

// StartupTip: the tip window, modal over the main window, when asked for or wanted at start.
void Form1::StartupTip(bool ShowTip)
{
    ErrScope err("mTips.StartupTip(ShowTip)", ShowTip);
    ERR_LINE;
    if (!mTips::TipWanted(ShowTip))
        return;
    Form9 tip(this);
    ERR_LINE;
    tip.exec();
}

void Form1::mnuHelpTip_Click()
{
    ErrScope err("Form1.mnuHelpTip_Click");
    try {
        ERR_LINE;
        StartupTip(true);
    } catch (...) {
        err.handle();
    }
}

void Form1::mnuHelpAbout_Click()
{
    ErrScope err("Form1.mnuHelpAbout_Click");
    try {
        ERR_LINE;
        Form10::ShowModal(this);
    } catch (...) {
        err.handle();
    }
}
