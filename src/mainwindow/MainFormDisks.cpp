#include "mainwindow/MainFormDisks.h"

namespace {
MainFormDisks*& installed()
{
    static MainFormDisks* disks = nullptr;
    return disks;
}
} // namespace

MainFormDisks* MainFormDisks::current()
{
    return installed();
}

void MainFormDisks::install(MainFormDisks* disks)
{
    installed() = disks;
}

void MainFormDisks::uninstall(MainFormDisks* disks)
{
    if (installed() == disks)
        installed() = nullptr;
}
