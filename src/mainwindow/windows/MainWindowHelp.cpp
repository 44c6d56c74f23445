// The Help menu's own windows: the tip of the day (also at start-up) and the About box.

#include "base/ErrorHandling.h"
#include "mainwindow/Tips.h"
#include "mainwindow/windows/AboutDialog.h"
#include "mainwindow/windows/MainWindow.h"
#include "mainwindow/windows/TipOfTheDayDialog.h"

// StartupTip: the tip window, modal over the main window, when asked for or wanted at start.
void MainWindow::StartupTip(bool ShowTip)
{
    ErrScope err("Tips.StartupTip(ShowTip)", ShowTip);
    ERR_LINE;
    if (!Tips::TipWanted(ShowTip))
        return;
    TipOfTheDayDialog tip(this);
    ERR_LINE;
    tip.exec();
}

void MainWindow::showTipOfTheDay()
{
    ErrScope err("MainWindow.showTipOfTheDay");
    try {
        ERR_LINE;
        StartupTip(true);
    } catch (...) {
        err.handle();
    }
}

void MainWindow::showAbout()
{
    ErrScope err("MainWindow.showAbout");
    try {
        ERR_LINE;
        AboutDialog::ShowModal(this);
    } catch (...) {
        err.handle();
    }
}
