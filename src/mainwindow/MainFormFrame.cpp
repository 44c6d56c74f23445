#include "mainwindow/MainFormFrame.h"

namespace {
MainFormFrame*& installed()
{
    static MainFormFrame* frame = nullptr;
    return frame;
}
} // namespace

MainFormFrame* MainFormFrame::current()
{
    return installed();
}

void MainFormFrame::install(MainFormFrame* frame)
{
    installed() = frame;
}

void MainFormFrame::uninstall(MainFormFrame* frame)
{
    if (installed() == frame)
        installed() = nullptr;
}
