#include "catalog/mMain.h"

#include "access/AccessPasswords.h"
#include "catalog/CatalogState.h"
#include "core/HuntERR31.h"
#include "mainwindow/MainFormFrame.h"

namespace mMain {

QString commandLinePath(const QStringList& arguments)
{
    QString path = arguments.mid(1).join(u' ');
    path.remove(u'"');
    return path;
}

bool NeedPassword(bool pModeFromMenu, bool pFullMode)
{
    ErrScope err("mMain.NeedPassword(pModeFromMenu,pFullMode)", pModeFromMenu, pFullMode);
    ERR_LINE;
    const AccessPasswords::AccessModeRow row = AccessPasswords::ReadAccessMode();
    const bool full = pModeFromMenu ? pFullMode : row.DefaultIsFull;
    if (full && row.FullPW.isNull()) {
        AccessReadOnly = false;
        return false;
    }
    if (!full && row.ReadOnlyPW.isNull()) {
        AccessReadOnly = true;
        return false;
    }
    return true;
}

void Closing()
{
    ErrScope err("mMain.Closing");
    if (DatabaseOpen) {
        ERR_LINE;
        CatalogDatabase.close();
        DatabaseOpen = false;
    }
    CatalogDatabase.close();
    if (WorkspaceOpen) {
        // Closing the workspace ends a transaction that is still open.
        ERR_LINE;
        CatalogWorkspace.rollbackQuietly();
        WorkspaceOpen = false;
    }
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
