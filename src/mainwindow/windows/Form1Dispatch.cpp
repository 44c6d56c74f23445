// The main window's command dispatcher: every menu item, toolbar button, context-menu item,
// header-menu item, tray item and function key arrives here by its identifier.

#include "catalog/mMain.h"
#include "core/HuntERR31.h"
#include "core/mCommon.h"
#include "core/mRegSettings.h"
#include "lists/ListCommands.h"
#include "lists/mLV.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/CommandTable.h"
#include "mainwindow/Form1Access.h"
#include "mainwindow/Form1FileCommands.h"
#include "mainwindow/mToolBar.h"
#include "mainwindow/windows/Form1.h"
#include "optical/mCD.h"
#include "optical/windows/Form28.h"
#include "scan/mScanCD.h"
#include "trees/mTV.h"

#include <QStatusBar>

namespace {

using mRegSettings::SavePreference;
namespace Pref = mRegSettings::Pref;

} // namespace

void Form1::CommandBars1_Execute(qint32 id)
{
    ErrScope err("Form1.CommandBars1_Execute(Control)", id);
    try {
        ERR_LINE;
        mLV::FileListWindow& contents = *contentsPane();
        CommandActions& a = m_commands;
        if (id >= 1 && id <= 20) {
            Form1FileCommands::mnuFileMRU_Click(qint16(id));
            return;
        }
        // The disk list's sort commands, by column.
        for (size_t c = 0; c < mLV::Cmd::DiskListSort.size(); ++c) {
            if (mLV::Cmd::DiskListSort[c] == id) {
                ERR_LINE;
                mLV::SwitchSortDisk(qint32(c), false);
                return;
            }
        }
        switch (id) {
        // File.
        case 100:
            Form1FileCommands::mnuFileNew_Click();
            break;
        case 101:
            Form1FileCommands::mnuFileOpen_Click();
            break;
        case 107:
            ERR_LINE;
            Form1Access::SwithAccessMode(true);
            break;
        case 108:
            ERR_LINE;
            Form1Access::SwithAccessMode(false);
            break;
        case 109:
            ERR_LINE;
            Form1Access::OpenAccessOptions();
            break;
        case 102:
            Form1FileCommands::mnuFileInfo_Click();
            break;
        case 103:
            Form1FileCommands::mnuFileClearDB_Click();
            break;
        case 104:
            Form1FileCommands::mnuFileCompactDB_Click();
            break;
        case 117:
            Form1FileCommands::mnuFileClear_Click();
            break;
        case 106:
            Form1FileCommands::mnuFileExit_Click();
            break;

        // Categories.
        case 206:
            mnuCategoryMode_Click(true);
            break;
        case 207:
            mnuCategoryMode_Click(false);
            break;

        // Disks.
        case 300:
            mnuEditAdd_Click(true);
            break;
        case 305:
            mnuEditAdd_Click(false);
            break;
        case 303:
            mnuEditDelete_Click();
            break;
        case 10020:
            mnuDiskDelete_Click();
            break;
        case 10412:
            ERR_LINE;
            DeleteFromTab();
            break;
        case 10413:
            ERR_LINE;
            PropertiesFromTab();
            break;

        // The file list's context menu.
        case 400:
            ERR_LINE;
            mLV::mnuViewExecute_Click(contents);
            break;
        case 401:
            ERR_LINE;
            mLV::mnuViewOpenInExplorer_Click(contents);
            break;
        case 403:
        case 404:
        case 405:
        case 406:
            ERR_LINE;
            mLV::SwitchView(id - 403);
            break;
        case 408:
            ERR_LINE;
            mLV::mnuViewArrangeByName_Click(contents);
            break;
        case 409:
            ERR_LINE;
            mLV::mnuViewArrangeBySize_Click(contents);
            break;
        case 410:
            ERR_LINE;
            mLV::mnuViewArrangeByType_Click(contents);
            break;
        case 411:
            ERR_LINE;
            mLV::mnuViewArrangeByDate_Click(contents);
            break;
        case 418:
            ERR_LINE;
            mLV::mnuViewArrangeByComment_Click(contents);
            break;
        case 419:
            ERR_LINE;
            mLV::mnuViewArrangeByDescription_Click(contents);
            break;
        case 420:
            ERR_LINE;
            mLV::mnuViewArrangeByTrackN_Click(contents);
            break;
        case 413:
            ERR_LINE;
            mLV::mnuViewSelectAll_Click(contents);
            break;
        case 414:
            ERR_LINE;
            mLV::mnuViewInvertSelection_Click(contents);
            break;
        case 416:
            ERR_LINE;
            mLV::mnuViewProperties_Click(contents);
            break;
        case 417:
            ERR_LINE;
            mLV::RenameItemInLV(contents);
            break;

        // The folder tree's context menu.
        case 900:
            ERR_LINE;
            mLV::mnuTreeExecute_Click(contents);
            break;
        case 901:
            ERR_LINE;
            mLV::mnuTreeOpenInExplorer_Click(contents);
            break;
        case 903:
            ERR_LINE;
            mLV::mnuTreeProperties_Click();
            break;
        case 904:
            ERR_LINE;
            mLV::RenameItemInTV(contents);
            break;

        // View: trees and drive types.
        case 500:
        case 521:
        case 501:
        case 502:
        case 503:
        case 504:
        case 505:
        case 506:
        case 507:
        case 508:
        case 509:
        case 510: {
            static const QHash<qint32, QString> words{
                {500, QStringLiteral("Categories")}, {521, QStringLiteral("Boxes")},
                {501, QStringLiteral("Borrows")},    {502, QStringLiteral("ALL")},
                {503, QStringLiteral("FLOPPY")},     {504, QStringLiteral("FIXED")},
                {505, QStringLiteral("REMOTE")},     {506, QStringLiteral("CDROM")},
                {507, QStringLiteral("REMOVABLE")},  {508, QStringLiteral("RAMDISK")},
                {509, QStringLiteral("FOLDER")},     {510, QStringLiteral("UNKNOWN")}};
            ERR_LINE;
            mToolBar::ViewMainSwich(words.value(id));
            break;
        }
        case 511:
            mnuViewMainRefresh_Click();
            break;
        case 10000:
            mnuDiskRefresh_Click();
            break;

        // View: bars and panes.
        case 512:
            a.setChecked(id, !a.checked(id));
            SavePreference(ShowToolTipPref, Pref::ShowToolTip, a.checked(id));
            break;
        case 514:
            a.setChecked(id, !a.checked(id));
            SavePreference(ShowLargeIconsPref, Pref::ShowLargeIcons, a.checked(id));
            setLargeToolbarIcons(ShowLargeIconsPref);
            break;
        case 515:
            a.setChecked(id, !a.checked(id));
            SavePreference(LockToolbarPref, Pref::LockToolbar, a.checked(id));
            setToolbarsLocked(LockToolbarPref);
            break;
        case 516:
            ERR_LINE;
            restoreDefaultToolbars();
            a.setChecked(512, true);
            SavePreference(ShowToolTipPref, Pref::ShowToolTip, true);
            a.setChecked(514, true);
            SavePreference(ShowLargeIconsPref, Pref::ShowLargeIcons, true);
            // The bars show what the checks say.
            setLargeToolbarIcons(true);
            a.setChecked(515, false);
            SavePreference(LockToolbarPref, Pref::LockToolbar, false);
            setToolbarsLocked(false);
            break;
        case 513:
            a.setChecked(id, !a.checked(id));
            SavePreference(ShowStatusbarPref, Pref::ShowStatusbar, a.checked(id));
            statusBar()->setVisible(ShowStatusbarPref);
            break;
        case 517:
        case 518:
        case 519:
            a.setChecked(id, !a.checked(id));
            setPaneShown(id - 516, a.checked(id));
            break;
        case 520:
            ERR_LINE;
            restoreDefaultPanes();
            break;

        // Tools and Help.
        case 700:
        case 10420:
            ERR_LINE;
            mCommon::CallHelp();
            break;
        case 705:
        case 10306:
            ERR_LINE;
            mCommon::OpenFeedback();
            break;
        case 703:
        case 10304:
            ERR_LINE;
            openWebsite();
            break;
        case 704:
        case 10305:
            ERR_LINE;
            sendSupportMail();
            break;
        case 707:
            ERR_LINE;
            Form28::ShowModal(this);
            break;

        // The tray menu.
        case 10300:
            ERR_LINE;
            mMain::MainFormShow();
            break;
        case 10301:
            SavePreference(AutoScanPref, Pref::AutoScan, !a.checked(id));
            a.setChecked(id, AutoScanPref);
            break;
        case 10302:
            ERR_LINE;
            mCD::EjectCD(true, true);
            break;
        case 10303:
            ERR_LINE;
            mCD::EjectCD(false, true);
            break;
        case 10307:
            ERR_LINE;
            close();
            break;

        // The disk list's context menu.
        case 10017:
            ERR_LINE;
            mScanCD::AddNewDisk();
            break;
        case 10023:
            ERR_LINE;
            mScanCD::AddNewDiskManually();
            break;

        // Main toolbar.
        case 10411:
            ERR_LINE;
            mScanCD::AddNewDiskMain();
            break;
        case 10423:
        case 10424:
            ERR_LINE;
            setAddMode(id);
            if (id == 10423)
                mScanCD::AddNewDisk();
            else
                mScanCD::AddNewDiskManually();
            break;
        case 10417:
            ERR_LINE;
            mCD::EjectCD(true, false);
            break;
        case 10418:
            ERR_LINE;
            mCD::EjectCD(false, false);
            break;

        // Tree-mode buttons.
        case 10499:
        case 10425:
        case 10401: {
            ERR_LINE;
            mToolBar::GroupChange(id);
            const qint16 mode = id == 10499 ? 0 : id == 10425 ? 1 : 2;
            if (m_catTree) {
                ERR_LINE;
                mTV::CategoryFill(*m_catTree, mode);
            }
            ERR_LINE;
            mToolBar::CheckCBTab(a.parameter(id));
            break;
        }
        // Drive-type buttons.
        case 10402:
        case 10403:
        case 10404:
        case 10405:
        case 10406:
        case 10407:
        case 10408:
        case 10409:
        case 10410:
            ERR_LINE;
            mToolBar::GroupChange(id);
            ERR_LINE;
            mToolBar::CheckTab(a.parameter(id), mToolBar::CurrentNodeKey, false, true);
            break;
        default:
            // A popup's own identifier, the toolbar list and any other number do nothing.
            return;
        }
        if (IsToolbarCommand(id)) {
            ERR_LINE;
            MenuUpdate();
        }
    } catch (...) {
        err.handle();
    }
}

// "Normal mode" and "Advanced mode" of the Categories menu.
void Form1::mnuCategoryMode_Click(bool NormalMode)
{
    ErrScope err(NormalMode ? "Form1.mnuCategoryNormalMode_Click" : "Form1.mnuCategoryAdvancedMode_Click");
    try {
        ERR_LINE;
        mLV::SwitchCategoryMode(NormalMode);
    } catch (...) {
        err.handle();
    }
}

// Refresh: the disk list of the current drive type and node, filled again.
void Form1::mnuViewMainRefresh_Click()
{
    ErrScope err("Form1.mnuViewMainRefresh_Click");
    try {
        ERR_LINE;
        mToolBar::CheckTab(mToolBar::CurrentDType, mToolBar::CurrentNodeKey, true, true);
    } catch (...) {
        err.handle();
    }
}

// Scan a disk, or add one by hand; the commands then follow the new disk.
void Form1::mnuEditAdd_Click(bool Scan)
{
    ErrScope err("Form1.mnuEditAdd_Click(Scan)", Scan);
    try {
        ERR_LINE;
        if (Scan)
            mScanCD::AddNewDisk();
        else
            mScanCD::AddNewDiskManually();
        ERR_LINE;
        MenuUpdate();
    } catch (...) {
        err.handle();
    }
}
