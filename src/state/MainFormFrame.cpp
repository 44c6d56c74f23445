/*
 * Holds one replaceable callback that creates the main window; without one, Load does nothing.
 */
#include "state/MainFormFrame.h"

namespace {
std::function<void()>& loader()
{
    static std::function<void()> load;
    return load;
}
} // namespace

void MainFormFrame::Load()
{
    if (loader())
        loader()();
}

void MainFormFrame::setLoader(std::function<void()> load)
{
    loader() = std::move(load);
}
