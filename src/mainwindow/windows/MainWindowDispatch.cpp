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
using C = CommandId;

} // namespace

// Tests the number in a fixed order: recent catalogs, file-list columns, disk-list columns,
// disk-list sorting, then the named commands of the switch. The tests before the switch return at
// once, while a case that ends in break goes on to the toolbar check at the end. A new case
// therefore has to choose between break and return according to whether that check should run.
void MainWindow::runCommand(qint32 id)
{
    ErrScope err("MainWindow.runCommand(Control)", id);
    try {
        ERR_LINE;
        // The pointer is dereferenced before any number is tested, so contentsPane() has to give a
        // pane for every command, including those that never touch the file list.
        Lists::FileListWindow& contents = *contentsPane();
        CommandActions& a = m_commands;
        // Recent catalogs are recognised by a test on the number instead of a case. The number
        // itself, narrowed to 16 bits, is what tells openRecentCatalog which entry was picked.
        if (isRecentCatalogCommand(id)) {
            FileMenuCommands::openRecentCatalog(qint16(id));
            return;
        }
        // The column menus' column items.
        if (const int column = HeaderMenus::FileColumnIndex(id)) {
            // The column is nonzero here, because zero is the answer for a number that is not one
            // of this menu's columns.
            toggleFileColumn(qint16(column));
            return;
        }
        // The same test for the disk list's header menu. A zero lets the number go on to the sort
        // commands below.
        if (const int column = HeaderMenus::DiskColumnIndex(id)) {
            toggleDiskColumn(qint16(column));
            return;
        }
        // The disk list's sort commands, by column.
        for (size_t c = 0; c < Lists::Cmd::DiskListSort.size(); ++c) {
            // The position in the table is the column number: a match at position 2 sorts by
            // column 2. Unlike the header menus above, position 0 is a real column here, so the
            // numbers are compared instead of testing an index for nonzero.
            if (Lists::Cmd::DiskListSort[c] == id) {
                ERR_LINE;
                Lists::SwitchSortDisk(qint32(c), false);
                return;
            }
        }
        switch (CommandId(id)) {
        // File.
        case C::FileNew:
            FileMenuCommands::newCatalogFile();
            break;
        case C::FileOpen:
            FileMenuCommands::openCatalogFile();
            break;
        case C::FullAccess:
            ERR_LINE;
            // The flag is the access wanted, true for full and false for read-only. It is not a
            // toggle, so choosing the same item twice asks for the same mode twice.
            AccessModeCommands::SwithAccessMode(true);
            break;
        case C::ReadOnlyAccess:
            ERR_LINE;
            AccessModeCommands::SwithAccessMode(false);
            break;
        case C::AccessOptions:
            ERR_LINE;
            AccessModeCommands::OpenAccessOptions();
            break;
        case C::FileInfo:
            FileMenuCommands::showCatalogInfo();
            break;
        case C::FileClearDB:
            FileMenuCommands::clearCatalog();
            break;
        case C::FileCompactDB:
            FileMenuCommands::compactCatalog();
            break;
        case C::FileClearList:
            FileMenuCommands::clearRecentList();
            break;
        case C::FileExit:
            FileMenuCommands::exitProgram();
            break;

        // Categories (the same commands form the tree's context menu).
        case C::CategoryQuickAdd:
            TreePane::quickAddNode();
            break;
        case C::CategoryAdd:
            TreePane::addChildNode();
            break;
        case C::CategoryRename:
            TreePane::renameNode();
            break;
        case C::CategoryDelete:
            TreePane::deleteNode();
            break;
        case C::CategorySortByName:
            TreePane::sortNodesByName();
            break;
        case C::CategorySortByDisks:
            TreePane::sortNodesByCount();
            break;
        case C::CategoryNormalMode:
            TreePane::switchToNormalMode();
            break;
        case C::CategoryAdvancedMode:
            TreePane::switchToAdvancedMode();
            break;
        case C::CategoryProperties:
            TreePane::openNodeProperties();
            break;
        case C::CategorySearch:
            ERR_LINE;
            mnuCategorySearch();
            break;

        // Disks.
        case C::DiskScan:
            // The add comes first because followReplacedDisk compares the pane with the catalog as
            // the scan left it. Run earlier, it would still find the old disk catalogued and
            // change nothing.
            addDiskToCatalog(true);
            followReplacedDisk();
            break;
        case C::DiskAddManually:
            addDiskToCatalog(false);
            followReplacedDisk();
            break;
        case C::DiskDelete:
            deleteSelection();
            break;
        case C::DiskListDelete:
            deleteListedDisk();
            break;
        case C::TbDelete:
            ERR_LINE;
            DeleteFromTab();
            break;
        case C::TbProperties:
            ERR_LINE;
            PropertiesFromTab();
            break;
        case C::DiskLoan:
            lendDisk();
            break;
        case C::DiskReturned:
            returnDisk();
            break;
        case C::DiskProperties:
            showDiskProperties();
            break;
        case C::DiskListLoan:
            lendListedDisk();
            break;
        case C::DiskListReturned:
            returnLoanedDisk();
            break;
        case C::DiskListProperties:
            showListedDiskProperties();
            break;

        // The file list's context menu.
        case C::ViewExecute:
            ERR_LINE;
            Lists::openEntry(contents);
            break;
        case C::ViewOpenInExplorer:
            ERR_LINE;
            Lists::showEntryInFileManager(contents);
            break;
        case C::ViewLargeIcons:
        case C::ViewSmallIcons:
        case C::ViewList:
        case C::ViewDetails:
            ERR_LINE;
            // The view is passed as an offset from the first of the four: large icons gives 0 and,
            // with the identifiers in sequence, details gives 3. Reordering the identifiers would
            // change which view each item selects.
            Lists::SwitchView(id - cmd(C::ViewLargeIcons));
            break;
        case C::ViewSortName:
            ERR_LINE;
            Lists::sortFilesByName(contents);
            break;
        case C::ViewSortSize:
            ERR_LINE;
            Lists::sortFilesBySize(contents);
            break;
        case C::ViewSortType:
            ERR_LINE;
            Lists::sortFilesByType(contents);
            break;
        case C::ViewSortModified:
            ERR_LINE;
            Lists::sortFilesByDate(contents);
            break;
        case C::ViewSortComment:
            ERR_LINE;
            Lists::sortFilesByComment(contents);
            break;
        case C::ViewSortDescription:
            ERR_LINE;
            Lists::sortFilesByDescription(contents);
            break;
        case C::ViewSortTrack:
            ERR_LINE;
            Lists::sortFilesByTrackNumber(contents);
            break;
        case C::ViewSelectAll:
            ERR_LINE;
            Lists::selectAllEntries(contents);
            break;
        case C::ViewSearchFolder:
        case C::TreeSearch:
            // Search this folder / this disk: carried out by the mouse-up that showed the menu.
            DiskFolders::SearchRequest = true;
            break;
        case C::ViewInvertSelection:
            ERR_LINE;
            Lists::invertEntrySelection(contents);
            break;
        case C::ViewProperties:
            ERR_LINE;
            Lists::showEntryProperties(contents);
            break;
        case C::ViewRename:
            ERR_LINE;
            Lists::RenameItemInLV(contents);
            break;

        // The folder tree's context menu.
        case C::TreeExecute:
            ERR_LINE;
            Lists::openFolder(contents);
            break;
        case C::TreeOpenInExplorer:
            ERR_LINE;
            Lists::showFolderInFileManager(contents);
            break;
        case C::TreeProperties:
            ERR_LINE;
            Lists::showFolderProperties();
            break;
        case C::TreeRename:
            ERR_LINE;
            Lists::RenameItemInTV(contents);
            break;

        // View: trees and drive types.
        case C::ViewCategories:
            ViewSwitch::showCategoryTree();
            break;
        case C::ViewLocations:
            ERR_LINE;
            ViewSwitch::ViewMainSwich(QStringLiteral("Boxes"));
            break;
        case C::ViewContacts:
            ViewSwitch::showLoanTree();
            break;
        case C::ViewAllTypes:
            ViewSwitch::showAllDrives();
            break;
        case C::ViewFloppy:
            ViewSwitch::showFloppyDisks();
            break;
        case C::ViewFixed:
            ViewSwitch::showFixedDisks();
            break;
        case C::ViewRemote:
            ViewSwitch::showNetworkDrives();
            break;
        case C::ViewCdRom:
            ViewSwitch::showOpticalDisks();
            break;
        case C::ViewRemovable:
            ViewSwitch::showRemovableDisks();
            break;
        case C::ViewRamDisk:
            ViewSwitch::showRamDisks();
            break;
        case C::ViewFolder:
            ViewSwitch::showFolders();
            break;
        case C::ViewUnknown:
            ViewSwitch::showUnknownDrives();
            break;
        case C::ViewRefresh:
            ViewSwitch::refreshView();
            break;
        case C::DiskListRefresh:
            rescanDisk();
            break;

        // View: bars and panes.
        case C::ViewToolTips:
            // The check is flipped first and the preference is saved from the new check, so the
            // two agree afterwards. The other bar toggles below work the same way.
            a.setChecked(id, !a.checked(id));
            SavePreference(ShowToolTipPref, Pref::ShowToolTip, a.checked(id));
            break;
        case C::ViewLargeToolbarIcons:
            a.setChecked(id, !a.checked(id));
            SavePreference(ShowLargeIconsPref, Pref::ShowLargeIcons, a.checked(id));
            // The size is taken from the preference variable, so SavePreference has to run first
            // to give it the new value.
            setLargeToolbarIcons(ShowLargeIconsPref);
            break;
        case C::ViewLockToolbars:
            a.setChecked(id, !a.checked(id));
            SavePreference(LockToolbarPref, Pref::LockToolbar, a.checked(id));
            setToolbarsLocked(LockToolbarPref);
            break;
        case C::ViewRestoreToolbars:
            ERR_LINE;
            // Unlike the toggles above, everything here is set to a fixed value: tool tips on,
            // large icons on, lock off. Each check, its stored preference and the bars themselves
            // are set together, so repeating the command gives the same result.
            restoreDefaultToolbars();
            a.setChecked(cmd(C::ViewToolTips), true);
            SavePreference(ShowToolTipPref, Pref::ShowToolTip, true);
            a.setChecked(cmd(C::ViewLargeToolbarIcons), true);
            SavePreference(ShowLargeIconsPref, Pref::ShowLargeIcons, true);
            // The bars show what the checks say.
            setLargeToolbarIcons(true);
            a.setChecked(cmd(C::ViewLockToolbars), false);
            SavePreference(LockToolbarPref, Pref::LockToolbar, false);
            setToolbarsLocked(false);
            break;
        case C::ViewStatusBar:
            a.setChecked(id, !a.checked(id));
            SavePreference(ShowStatusbarPref, Pref::ShowStatusbar, a.checked(id));
            statusBar()->setVisible(ShowStatusbarPref);
            break;
        case C::ViewPaneCategories:
        case C::ViewPaneDisks:
        case C::ViewPaneContents:
            a.setChecked(id, !a.checked(id));
            // The offset becomes a pane number from 1 to 3: categories gives 1, and with the
            // identifiers in sequence disks gives 2 and contents 3. paneClosedByUser does the sum
            // the other way round, so the three identifiers have to stay in pane order.
            // setPaneShown also stores the preference, which is why nothing is saved here.
            setPaneShown(id - cmd(C::ViewPaneCategories) + 1, a.checked(id));
            break;
        case C::ViewRestorePanes:
            ERR_LINE;
            // The checks and the stored preferences of all three panes are set inside this call,
            // so they are not repeated here.
            restoreDefaultPanes();
            break;

        // Tools and Help.
        case C::ToolsSearch:
        case C::TbSearch:
            ERR_LINE;
            Search();
            break;
        case C::ToolsReport:
            ERR_LINE;
            ReportDiskList();
            break;
        case C::TbReport:
            ERR_LINE;
            ReportMain();
            break;
        case C::HelpContents:
        case C::TbHelp:
            ERR_LINE;
            Common::CallHelp();
            break;
        case C::HelpFeedback:
        case C::TrayFeedback:
            ERR_LINE;
            Common::OpenFeedback();
            break;
        case C::HelpWebsite:
        case C::TrayWebsite:
            ERR_LINE;
            openWebsite();
            break;
        case C::HelpSupport:
        case C::TraySupport:
            ERR_LINE;
            sendSupportMail();
            break;
        case C::HelpCDCode:
            ERR_LINE;
            // Without an optical drive the command ends silently and no dialog opens.
            if (OpticalTrays::OpticalDrivePresent())
                DiscCodeDialog::ShowModal(this);
            break;
        case C::ToolsStatistics:
        case C::TbStatistics:
            ERR_LINE;
            Options::Summary();
            break;
        case C::ToolsOptions:
        case C::TbOptions:
            ERR_LINE;
            Options::Preferences();
            break;
        case C::FileHeaderCustomize:
            ERR_LINE;
            Options::CustomizeColumns(Options::CustomizeFileList);
            break;
        case C::DiskHeaderCustomize:
            ERR_LINE;
            Options::CustomizeColumns(Options::CustomizeDiskList);
            break;
        case C::HelpTip:
            showTipOfTheDay();
            break;
        case C::HelpAbout:
            showAbout();
            break;

        // The tray menu.
        case C::TrayRestore:
            ERR_LINE;
            Program::MainFormShow();
            break;
        case C::TrayAutoScan:
            // This toggle runs in the opposite order to the bar toggles: the inverse of the check
            // is saved first, then the check is copied from the preference variable. The menu thus
            // shows the value the program will use.
            SavePreference(AutoScanPref, Pref::AutoScan, !a.checked(id));
            a.setChecked(id, AutoScanPref);
            break;
        case C::TrayEject:
            ERR_LINE;
            // The first flag chooses between ejecting (true) and closing (false). The second is
            // true from the tray menu and false from the main toolbar.
            OpticalTrays::EjectCD(true, true);
            break;
        case C::TrayClose:
            ERR_LINE;
            OpticalTrays::EjectCD(false, true);
            break;
        case C::TrayExit:
            ERR_LINE;
            // Closing goes through the window's close event, so whatever that event does or
            // refuses applies here too. The File menu's exit takes another path, through
            // exitProgram.
            close();
            break;

        // The disk list's context menu.
        case C::DiskListScan:
            ERR_LINE;
            // The scanner is called directly and not through addDiskToCatalog, so an error thrown
            // by the scan goes to the catch below and followReplacedDisk is skipped.
            Scanner::AddNewDisk();
            followReplacedDisk();
            break;
        case C::DiskListAddManually:
            ERR_LINE;
            Scanner::AddNewDiskManually();
            followReplacedDisk();
            break;
        case C::DiskListSearch:
            // Search this disk: carried out by the disk list's mouse-up once the menu closed.
            DiskFolders::SearchRequest = true;
            break;

        // Main toolbar.
        case C::TbAdd:
            ERR_LINE;
            Scanner::AddNewDiskMain();
            followReplacedDisk();
            break;
        case C::TbAddScan:
        case C::TbAddManually:
            ERR_LINE;
            // The mode is set before the disk is added, so the choice stands even when adding it
            // throws.
            setAddMode(id);
            if (id == cmd(C::TbAddScan))
                Scanner::AddNewDisk();
            else
                Scanner::AddNewDiskManually();
            followReplacedDisk();
            break;
        case C::TbEject:
            ERR_LINE;
            OpticalTrays::EjectCD(true, false);
            break;
        case C::TbClose:
            ERR_LINE;
            OpticalTrays::EjectCD(false, false);
            break;

        // Tree-mode and drive-type buttons: each ends with MenuUpdate itself.
        case C::TbCategories:
        case C::TbLocations:
        case C::TbContacts:
            ERR_LINE;
            ViewSwitch::toolbarTreeMode(id);
            // Returning instead of breaking keeps the check below from running MenuUpdate a second
            // time.
            return;
        case C::TbAllTypes:
        case C::TbFloppy:
        case C::TbFixed:
        case C::TbRemote:
        case C::TbCdRom:
        case C::TbRemovable:
        case C::TbRamDisk:
        case C::TbFolder:
        case C::TbUnknown:
            ERR_LINE;
            ViewSwitch::toolbarDriveType(id);
            return;
        default:
            // A popup's own identifier, the toolbar list and any other number do nothing.
            return;
        }
        // Reached only by the cases that break. Toolbar commands get their refresh here once they
        // have finished; for the others any refresh is left to the method that carried them out. A
        // command that throws skips this step.
        if (IsToolbarCommand(id)) {
            ERR_LINE;
            MenuUpdate();
        }
    } catch (...) {
        // Commands without a catch of their own, such as Search and ReportDiskList, have their
        // errors handled here.
        err.handle();
    }
}

// Search this category, location or contact: the search window scoped to the listed node
// (the whole catalog for the root).
void MainWindow::mnuCategorySearch()
{
    ErrScope err("MainWindow.mnuCategorySearch");
    ERR_LINE;
    // The scope is read when the command runs: which tree is checked, and the key of its current
    // node from the shared view state. The key means something only within that tree, so the two
    // have to be passed together.
    CatalogSearch::CategorySearch(this, ViewSwitch::WhatCATIsChecked(), ViewState::CurrentNodeKey);
}

// The unscoped search: unlike mnuCategorySearch and DiskSearch it passes no node and no disk, only
// this window as the parent.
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

// Both report commands end here, the Tools item directly and the toolbar button through
// ReportMain.
void MainWindow::ReportDiskList()
{
    ErrScope err("MainWindow.ReportDiskList");
    ERR_LINE;
    Reports::ReportWindow(true);
}

// The second half of the disk list's search command. runCommand only raises SearchRequest, and the
// search opens when this method is called and finds the flag up. The file list's and folder tree's
// search commands raise the same flag, so whoever acts on it first has to lower it.
void MainWindow::DiskSearch()
{
    ErrScope err("MainWindow.DiskSearch");
    if (!DiskFolders::SearchRequest)
        return;
    // Lowered before the key is examined, so a request that ends on a group row or an empty
    // selection is used up. Left raised, it would open a search at some later, unrelated call.
    DiskFolders::SearchRequest = false;
    // The selection is read now and not when the command was chosen, so the search covers the disk
    // selected at this moment.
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
    // With no contents pane there is nothing to keep in step.
    if (!m_contentsPane)
        return;
    const qint32 shown = m_contentsPane->contents().shownDisk();
    // Zero or less means that the pane shows no catalogued disk, so there is nothing to look up or
    // replace.
    if (shown <= 0)
        return;
    ERR_LINE;
    // A null answer means that no row has this IDCD. Any other answer means the shown disk is
    // still catalogued, and the pane stays as it is even when a different disk has just been
    // added.
    if (!CatalogDatabase.lookup(QStringLiteral("SELECT IDCD FROM CDs WHERE IDCD = ?"), {QVariant(shown)}).isNull())
        return;
    // For example, with disk 12 in the pane and a rescan that stored it as 40, the lookup of 12
    // finds nothing and the key is built from 40. A counter of zero or less gives an empty key,
    // which leads to the clearing below.
    const QString newKey = Scanner::IDCDCounter > 0 ? Common::DiskKey(Scanner::IDCDCounter) : QString();
    Lists::DiskListModel& list = m_lists->diskModel();
    // The list is asked as well as the counter, because a disk can be in the catalog without being
    // among the rows listed now.
    if (!newKey.isEmpty() && list.contains(newKey)) {
        // The row is selected first, so the command update and the filling of the tree that follow
        // work with the new disk already selected.
        list.select(newKey);
        ERR_LINE;
        MenuNoBorrow();
        ERR_LINE;
        PreFillTree(newKey);
        return;
    }
    // Reached when there is no new key or the list does not hold it. Without this the pane would
    // go on showing folders of a disk that is no longer in the catalog.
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
        // Refreshed here because the Disks menu's commands may not pass the toolbar check in
        // runCommand. It runs before the caller's followReplacedDisk, which makes its own call to
        // MenuNoBorrow if it changes the selection.
        MenuUpdate();
    } catch (...) {
        // The error ends here and does not reach runCommand, so the caller still goes on to
        // followReplacedDisk after a scan that failed halfway.
        err.handle();
    }
}
