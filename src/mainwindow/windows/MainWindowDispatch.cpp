// The main window's command dispatcher: every menu item, toolbar button, context-menu item,
// header-menu item, tray item and function key arrives here by its identifier.

#include "base/ErrorHandling.h"
#include "browse/DiskContents.h"
#include "browse/windows/DiskContentsPane.h"
#include "catalog/AccessModeCommands.h"
#include "catalog/Program.h"
#include "core/Common.h"
#include "core/UserSettings.h"
#include "lists/ListCommands.h"
#include "lists/Lists.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/CommandTable.h"
#include "mainwindow/FileMenuCommands.h"
#include "mainwindow/HeaderMenus.h"
#include "mainwindow/windows/MainWindow.h"
#include "optical/OpticalTrays.h"
#include "optical/windows/DiscCodeDialog.h"
#include "options/OptionsWindows.h"
#include "reports/ReportWindows.h"
#include "scan/Scanner.h"
#include "search/SearchWindows.h"
#include "state/CatalogState.h"
#include "state/ViewState.h"
#include "trees/TreePane.h"
#include "trees/Trees.h"
#include "trees/ViewSwitch.h"

#include <QStatusBar>

namespace {

using UserSettings::SavePreference;
namespace Pref = UserSettings::Pref;

} // namespace

void MainWindow::runCommand(qint32 id)
{
    ErrScope err("MainWindow.runCommand(Control)", id);
    try {
        ERR_LINE;
        Lists::FileListWindow& contents = *contentsPane();
        CommandActions& a = m_commands;
        if (id >= 1 && id <= 20) {
            FileMenuCommands::openRecentCatalog(qint16(id));
            return;
        }
        // The column menus' column items.
        if (const int column = HeaderMenus::FileColumnIndex(id)) {
            toggleFileColumn(qint16(column));
            return;
        }
        if (const int column = HeaderMenus::DiskColumnIndex(id)) {
            toggleDiskColumn(qint16(column));
            return;
        }
        // The disk list's sort commands, by column.
        for (size_t c = 0; c < Lists::Cmd::DiskListSort.size(); ++c) {
            if (Lists::Cmd::DiskListSort[c] == id) {
                ERR_LINE;
                Lists::SwitchSortDisk(qint32(c), false);
                return;
            }
        }
        switch (id) {
        // File.
        case 100:
            FileMenuCommands::newCatalogFile();
            break;
        case 101:
            FileMenuCommands::openCatalogFile();
            break;
        case 107:
            ERR_LINE;
            AccessModeCommands::SwithAccessMode(true);
            break;
        case 108:
            ERR_LINE;
            AccessModeCommands::SwithAccessMode(false);
            break;
        case 109:
            ERR_LINE;
            AccessModeCommands::OpenAccessOptions();
            break;
        case 102:
            FileMenuCommands::showCatalogInfo();
            break;
        case 103:
            FileMenuCommands::clearCatalog();
            break;
        case 104:
            FileMenuCommands::compactCatalog();
            break;
        case 117:
            FileMenuCommands::clearRecentList();
            break;
        case 106:
            FileMenuCommands::exitProgram();
            break;

        // Categories (the same commands form the tree's context menu).
        case 205:
            TreePane::quickAddNode();
            break;
        case 200:
            TreePane::addChildNode();
            break;
        case 201:
            TreePane::renameNode();
            break;
        case 202:
            TreePane::deleteNode();
            break;
        case 203:
            TreePane::sortNodesByName();
            break;
        case 204:
            TreePane::sortNodesByCount();
            break;
        case 206:
            TreePane::switchToNormalMode();
            break;
        case 207:
            TreePane::switchToAdvancedMode();
            break;
        case 208:
            TreePane::openNodeProperties();
            break;
        case 209:
            ERR_LINE;
            mnuCategorySearch();
            break;

        // Disks.
        case 300:
            addDiskToCatalog(true);
            followReplacedDisk();
            break;
        case 305:
            addDiskToCatalog(false);
            followReplacedDisk();
            break;
        case 303:
            deleteSelection();
            break;
        case 10020:
            deleteListedDisk();
            break;
        case 10412:
            ERR_LINE;
            DeleteFromTab();
            break;
        case 10413:
            ERR_LINE;
            PropertiesFromTab();
            break;
        case 301:
            lendDisk();
            break;
        case 302:
            returnDisk();
            break;
        case 304:
            showDiskProperties();
            break;
        case 10018:
            lendListedDisk();
            break;
        case 10019:
            returnLoanedDisk();
            break;
        case 10022:
            showListedDiskProperties();
            break;

        // The file list's context menu.
        case 400:
            ERR_LINE;
            Lists::openEntry(contents);
            break;
        case 401:
            ERR_LINE;
            Lists::showEntryInFileManager(contents);
            break;
        case 403:
        case 404:
        case 405:
        case 406:
            ERR_LINE;
            Lists::SwitchView(id - 403);
            break;
        case 408:
            ERR_LINE;
            Lists::sortFilesByName(contents);
            break;
        case 409:
            ERR_LINE;
            Lists::sortFilesBySize(contents);
            break;
        case 410:
            ERR_LINE;
            Lists::sortFilesByType(contents);
            break;
        case 411:
            ERR_LINE;
            Lists::sortFilesByDate(contents);
            break;
        case 418:
            ERR_LINE;
            Lists::sortFilesByComment(contents);
            break;
        case 419:
            ERR_LINE;
            Lists::sortFilesByDescription(contents);
            break;
        case 420:
            ERR_LINE;
            Lists::sortFilesByTrackNumber(contents);
            break;
        case 413:
            ERR_LINE;
            Lists::selectAllEntries(contents);
            break;
        case 415:
        case 902:
            // Search this folder / this disk: carried out by the mouse-up that showed the menu.
            DiskFolders::SearchRequest = true;
            break;
        case 414:
            ERR_LINE;
            Lists::invertEntrySelection(contents);
            break;
        case 416:
            ERR_LINE;
            Lists::showEntryProperties(contents);
            break;
        case 417:
            ERR_LINE;
            Lists::RenameItemInLV(contents);
            break;

        // The folder tree's context menu.
        case 900:
            ERR_LINE;
            Lists::openFolder(contents);
            break;
        case 901:
            ERR_LINE;
            Lists::showFolderInFileManager(contents);
            break;
        case 903:
            ERR_LINE;
            Lists::showFolderProperties();
            break;
        case 904:
            ERR_LINE;
            Lists::RenameItemInTV(contents);
            break;

        // View: trees and drive types.
        case 500:
            ViewSwitch::showCategoryTree();
            break;
        case 521:
            ERR_LINE;
            ViewSwitch::ViewMainSwich(QStringLiteral("Boxes"));
            break;
        case 501:
            ViewSwitch::showLoanTree();
            break;
        case 502:
            ViewSwitch::showAllDrives();
            break;
        case 503:
            ViewSwitch::showFloppyDisks();
            break;
        case 504:
            ViewSwitch::showFixedDisks();
            break;
        case 505:
            ViewSwitch::showNetworkDrives();
            break;
        case 506:
            ViewSwitch::showOpticalDisks();
            break;
        case 507:
            ViewSwitch::showRemovableDisks();
            break;
        case 508:
            ViewSwitch::showRamDisks();
            break;
        case 509:
            ViewSwitch::showFolders();
            break;
        case 510:
            ViewSwitch::showUnknownDrives();
            break;
        case 511:
            ViewSwitch::refreshView();
            break;
        case 10000:
            rescanDisk();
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
        case 600:
        case 10414:
            ERR_LINE;
            Search();
            break;
        case 602:
            ERR_LINE;
            ReportDiskList();
            break;
        case 10416:
            ERR_LINE;
            ReportMain();
            break;
        case 700:
        case 10420:
            ERR_LINE;
            Common::CallHelp();
            break;
        case 705:
        case 10306:
            ERR_LINE;
            Common::OpenFeedback();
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
            if (OpticalTrays::OpticalDrivePresent())
                DiscCodeDialog::ShowModal(this);
            break;
        case 601:
        case 10415:
            ERR_LINE;
            Options::Summary();
            break;
        case 603:
        case 10419:
            ERR_LINE;
            Options::Preferences();
            break;
        case 10105:
            ERR_LINE;
            Options::CustomizeColumns(Options::CustomizeFileList);
            break;
        case 10215:
            ERR_LINE;
            Options::CustomizeColumns(Options::CustomizeDiskList);
            break;
        case 701:
            showTipOfTheDay();
            break;
        case 706:
            showAbout();
            break;

        // The tray menu.
        case 10300:
            ERR_LINE;
            Program::MainFormShow();
            break;
        case 10301:
            SavePreference(AutoScanPref, Pref::AutoScan, !a.checked(id));
            a.setChecked(id, AutoScanPref);
            break;
        case 10302:
            ERR_LINE;
            OpticalTrays::EjectCD(true, true);
            break;
        case 10303:
            ERR_LINE;
            OpticalTrays::EjectCD(false, true);
            break;
        case 10307:
            ERR_LINE;
            close();
            break;

        // The disk list's context menu.
        case 10017:
            ERR_LINE;
            Scanner::AddNewDisk();
            followReplacedDisk();
            break;
        case 10023:
            ERR_LINE;
            Scanner::AddNewDiskManually();
            followReplacedDisk();
            break;
        case 10021:
            // Search this disk: carried out by the disk list's mouse-up once the menu closed.
            DiskFolders::SearchRequest = true;
            break;

        // Main toolbar.
        case 10411:
            ERR_LINE;
            Scanner::AddNewDiskMain();
            followReplacedDisk();
            break;
        case 10423:
        case 10424:
            ERR_LINE;
            setAddMode(id);
            if (id == 10423)
                Scanner::AddNewDisk();
            else
                Scanner::AddNewDiskManually();
            followReplacedDisk();
            break;
        case 10417:
            ERR_LINE;
            OpticalTrays::EjectCD(true, false);
            break;
        case 10418:
            ERR_LINE;
            OpticalTrays::EjectCD(false, false);
            break;

        // Tree-mode and drive-type buttons: each ends with MenuUpdate itself.
        case 10499:
        case 10425:
        case 10401:
            ERR_LINE;
            ViewSwitch::toolbarTreeMode(id);
            return;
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
            ViewSwitch::toolbarDriveType(id);
            return;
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

// Search this category, location or contact: the search window scoped to the listed node
// (the whole catalog for the root).
void MainWindow::mnuCategorySearch()
{
    ErrScope err("MainWindow.mnuCategorySearch");
    ERR_LINE;
    CatalogSearch::CategorySearch(this, ViewSwitch::WhatCATIsChecked(), ViewState::CurrentNodeKey);
}

void MainWindow::Search()
{
    ErrScope err("MainWindow.Search");
    ERR_LINE;
    CatalogSearch::Search(this);
}

// The report wizard always starts on the disk list.
void MainWindow::ReportMain()
{
    ErrScope err("MainWindow.ReportMain");
    ERR_LINE;
    ReportDiskList();
}

void MainWindow::ReportDiskList()
{
    ErrScope err("MainWindow.ReportDiskList");
    ERR_LINE;
    Reports::ReportWindow(true);
}

void MainWindow::DiskSearch()
{
    ErrScope err("MainWindow.DiskSearch");
    if (!DiskFolders::SearchRequest)
        return;
    DiskFolders::SearchRequest = false;
    const QString key = m_lists->selectedDiskKey();
    // A group row names no disk (the command is disabled for it).
    if (key.isEmpty() || key.contains(QLatin1Char('E')))
        return;
    ERR_LINE;
    CatalogSearch::DiskSearch(this, Common::GetID1(key));
}

// After a scan: when the disk shown in the contents pane is no longer catalogued (a rescan
// took its place), the pane shows the disk that replaced it, selected in the disk list, or
// nothing when the list does not hold it.
void MainWindow::followReplacedDisk()
{
    ErrScope err("MainWindow.followReplacedDisk");
    if (!m_contentsPane)
        return;
    const qint32 shown = m_contentsPane->contents().shownDisk();
    if (shown <= 0)
        return;
    ERR_LINE;
    if (!CatalogDatabase.lookup(QStringLiteral("SELECT IDCD FROM CDs WHERE IDCD = ?"), {QVariant(shown)}).isNull())
        return;
    const QString newKey = Scanner::IDCDCounter > 0 ? Common::DiskKey(Scanner::IDCDCounter) : QString();
    Lists::DiskListModel& list = m_lists->diskModel();
    if (!newKey.isEmpty() && list.contains(newKey)) {
        list.select(newKey);
        ERR_LINE;
        MenuNoBorrow();
        ERR_LINE;
        PreFillTree(newKey);
        return;
    }
    clearDiskContents();
}

// Scan a disk, or add one by hand; the commands then follow the new disk.
void MainWindow::addDiskToCatalog(bool Scan)
{
    ErrScope err("MainWindow.addDiskToCatalog(Scan)", Scan);
    try {
        ERR_LINE;
        if (Scan)
            Scanner::AddNewDisk();
        else
            Scanner::AddNewDiskManually();
        ERR_LINE;
        MenuUpdate();
    } catch (...) {
        err.handle();
    }
}
