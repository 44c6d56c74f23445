#include "catalog/mMain.h"

#include "core/HuntERR31.h"
#include "mainwindow/MainFormFrame.h"

namespace mMain {

QString commandLinePath(const QStringList& arguments)
{
    QString path = arguments.mid(1).join(u' ');
    path.remove(u'"');
    return path;
}

} // namespace mMain

namespace mMain {

void MainFormHide()
{
    ErrScope err("mMain.MainFormHide");
    ERR_LINE;
    MainFormFrame* frame = MainFormFrame::current();
    if (!frame || !frame->trayAvailable())
        return;
    ERR_LINE;
    frame->hideMainForm();
    MainFormVisible = false;
}

void MainFormShow()
{
    ErrScope err("mMain.MainFormShow");
    ERR_LINE;
    MainFormFrame* frame = MainFormFrame::current();
    if (!frame)
        return;
    ERR_LINE;
    frame->removeTrayIcon();
    ERR_LINE;
    frame->showMainForm();
    ERR_LINE;
    frame->setMainFormState(MainFormState);
    MainFormVisible = true;
    if (frame->mainFormVisible()) {
        ERR_LINE;
        frame->activateMainForm();
    }
}

qint32 GetCDAutoplayFromPresets()
{
    ErrScope err("mMain.GetCDAutoplayFromPresets");
    ERR_LINE;
    const qint32 preset = ScanPresets.read();
    switch (preset) {
    case 0:
    case 1:
    case 2:
        return 1;
    case 3:
        ERR_LINE;
        return ScanDisableAutoRun.read();
    default:
        return 0;
    }
}

} // namespace mMain
