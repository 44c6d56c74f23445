#include "mainwindow/MainFormFrame.h"

namespace {
MainFormFrame*& installed()
{
    static MainFormFrame* frame = nullptr;
    return frame;
}

std::function<void()>& loader()
{
    static std::function<void()> load;
    return load;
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

void MainFormFrame::Load()
{
    if (loader())
        loader()();
}

void MainFormFrame::setLoader(std::function<void()> load)
{
    loader() = std::move(load);
}
