#include "mainwindow/CommandTable.h"

#include "base/InterfaceTexts.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/HeaderMenus.h"

#include <QHash>

namespace {

using T = ControlType;
using B = CommandBar;
using C = CommandId;

// The parent of a command at the top of its bar.
constexpr C TopOfBar{};

constexpr T Btn = T::Button;
constexpr T Pop = T::Popup;
constexpr T Radio = T::RadioItem;

// Pictures, by what they show.
constexpr const char* IcoNew = "document-new";
constexpr const char* IcoOpen = "document-open";
constexpr const char* IcoInfo = "dialog-information";
constexpr const char* IcoExit = "application-exit";
constexpr const char* IcoPlus = "list-add";
constexpr const char* IcoQuickAdd = "bookmark-new";
constexpr const char* IcoDelete = "edit-delete";
constexpr const char* IcoSortName = "view-sort-ascending";
constexpr const char* IcoSortCount = "view-sort-descending";
constexpr const char* IcoSearch = "edit-find";
constexpr const char* IcoProperties = "document-properties";
constexpr const char* IcoAddDisk = "list-add";
constexpr const char* IcoAddManually = "document-edit";
constexpr const char* IcoContacts = "system-users";
constexpr const char* IcoRefresh = "view-refresh";
constexpr const char* IcoStatistics = "office-chart-bar";
constexpr const char* IcoReport = "x-office-document";
constexpr const char* IcoOptions = "preferences-system";
constexpr const char* IcoHelp = "help-contents";
constexpr const char* IcoTip = "help-hint";
constexpr const char* IcoWeb = "applications-internet";
constexpr const char* IcoMail = "mail-send";
constexpr const char* IcoExplore = "system-file-manager";
constexpr const char* IcoEject = "media-eject";
constexpr const char* IcoClose = "drive-optical";
constexpr const char* None = "";

std::vector<CommandRow> buildTable()
{
    std::vector<CommandRow> t;
    auto add = [&t](C id, T type, B bar, C parent, const QString* text, bool group = false, const char* icon = None,
                    const char* parameter = "") {
        t.push_back({cmd(id), type, bar, cmd(parent), text, "", group, parameter, icon});
    };
    auto literal = [&t](C id, T type, B bar, C parent, const char* caption) {
        t.push_back({cmd(id), type, bar, cmd(parent), nullptr, caption, false, "", None});
    };
    const B M = B::MenuBar;

    // File.
    add(C::FileMenu, Pop, M, TopOfBar, &lngFile);
    add(C::FileNew, Btn, M, C::FileMenu, &lngNew, false, IcoNew);
    add(C::FileOpen, Btn, M, C::FileMenu, &lngOpen, false, IcoOpen);
    add(C::AccessModeMenu, Pop, M, C::FileMenu, &lngAccessMode, true);
    add(C::FullAccess, Radio, M, C::AccessModeMenu, &lngFullAccess);
    add(C::ReadOnlyAccess, Radio, M, C::AccessModeMenu, &lngReadOnlyAccess);
    add(C::AccessOptions, Btn, M, C::AccessModeMenu, &lngAccessOptions, true);
    add(C::FileInfo, Btn, M, C::FileMenu, &lngDatabaseInfo, true, IcoInfo);
    add(C::FileClearDB, Btn, M, C::FileMenu, &lngClearDatabaseMenu);
    add(C::FileCompactDB, Btn, M, C::FileMenu, &lngCompactDatabase);
    add(C::FileRecentMenu, Pop, M, C::FileMenu, &lngRecentFiles, true);
    for (qint32 n = cmd(C::RecentFirst); n <= cmd(C::RecentLast); ++n)
        literal(C(n), Btn, M, C::FileRecentMenu, "MRU");
    add(C::FileClearList, Btn, M, C::FileRecentMenu, &lngClearList, true);
    add(C::FileExit, Btn, M, C::FileMenu, &lngExit, true, IcoExit);

    // Categories, also the category tree's context menu.
    add(C::CategoriesMenu, Pop, M, TopOfBar, &lngCategories);
    add(C::CategoryQuickAdd, Btn, M, C::CategoriesMenu, &lngQuickAdd, false, IcoQuickAdd);
    add(C::CategoryAdd, Btn, M, C::CategoriesMenu, &lngAdd, true, IcoPlus);
    add(C::CategoryRename, Btn, M, C::CategoriesMenu, &lngRename);
    add(C::CategoryDelete, Btn, M, C::CategoriesMenu, &lngDelete, false, IcoDelete);
    add(C::CategorySortByName, Btn, M, C::CategoriesMenu, &lngSortByName, true, IcoSortName);
    add(C::CategorySortByDisks, Btn, M, C::CategoriesMenu, &lngSortByDisks, false, IcoSortCount);
    add(C::CategoryNormalMode, Radio, M, C::CategoriesMenu, &lngNormalMode, true);
    add(C::CategoryAdvancedMode, Radio, M, C::CategoriesMenu, &lngAdvancedMode);
    add(C::CategorySearch, Btn, M, C::CategoriesMenu, &lngSearchThisDisk, true, IcoSearch);
    add(C::CategoryProperties, Btn, M, C::CategoriesMenu, &lngProperties, true, IcoProperties);

    // Disks.
    add(C::DisksMenu, Pop, M, TopOfBar, &lngDisks);
    add(C::DiskScan, Btn, M, C::DisksMenu, &lngScanDisk, false, IcoAddDisk);
    add(C::DiskAddManually, Btn, M, C::DisksMenu, &lngAddDiskManually, false, IcoAddManually);
    add(C::DiskLoan, Btn, M, C::DisksMenu, &lngLoanMenu, true, IcoContacts);
    add(C::DiskReturned, Btn, M, C::DisksMenu, &lngReturned);
    add(C::DiskDelete, Btn, M, C::DisksMenu, &lngDelete, true, IcoDelete);
    add(C::DiskProperties, Btn, M, C::DisksMenu, &lngProperties, false, IcoProperties);

    // View.
    add(C::ViewMenu, Pop, M, TopOfBar, &lngView);
    add(C::ViewToolbarsMenu, Pop, M, C::ViewMenu, &lngToolbars);
    literal(C::ToolbarList, Btn, M, C::ViewToolbarsMenu, "&Toolbar List");
    add(C::ViewToolTips, Btn, M, C::ViewToolbarsMenu, &lngToolTips, true);
    add(C::ViewLargeToolbarIcons, Btn, M, C::ViewToolbarsMenu, &lngLargeIcons);
    add(C::ViewLockToolbars, Btn, M, C::ViewToolbarsMenu, &lngLockToolbars);
    add(C::ViewRestoreToolbars, Btn, M, C::ViewToolbarsMenu, &lngRestoreDefaults, true);
    add(C::ViewPanesMenu, Pop, M, C::ViewMenu, &lngPanes);
    add(C::ViewPaneCategories, Btn, M, C::ViewPanesMenu, &lngCategoriesLocations, true);
    add(C::ViewPaneDisks, Btn, M, C::ViewPanesMenu, &lngDisks);
    add(C::ViewPaneContents, Btn, M, C::ViewPanesMenu, &lngDiskContents);
    add(C::ViewRestorePanes, Btn, M, C::ViewPanesMenu, &lngRestoreDefaults, true);
    add(C::ViewStatusBar, Btn, M, C::ViewMenu, &lngStatusBar);
    add(C::ViewCategories, Radio, M, C::ViewMenu, &lngCategories, true);
    add(C::ViewLocations, Radio, M, C::ViewMenu, &lngLocations);
    add(C::ViewContacts, Radio, M, C::ViewMenu, &lngContacts);
    add(C::ViewAllTypes, Radio, M, C::ViewMenu, &lngAllDiskTypes, true);
    add(C::ViewFloppy, Radio, M, C::ViewMenu, &lngFloppyDisks);
    add(C::ViewFixed, Radio, M, C::ViewMenu, &lngHardDisks);
    add(C::ViewRemote, Radio, M, C::ViewMenu, &lngNetworkDisks);
    add(C::ViewCdRom, Radio, M, C::ViewMenu, &lngCDsDVDs);
    add(C::ViewRemovable, Radio, M, C::ViewMenu, &lngRemovableDisks);
    add(C::ViewRamDisk, Radio, M, C::ViewMenu, &lngRAMDisks);
    add(C::ViewFolder, Radio, M, C::ViewMenu, &lngFolders);
    add(C::ViewUnknown, Radio, M, C::ViewMenu, &lngUnknownDisks);
    add(C::ViewRefresh, Radio, M, C::ViewMenu, &lngRefresh, true, IcoRefresh);

    // Tools.
    add(C::ToolsMenu, Pop, M, TopOfBar, &lngTools);
    add(C::ToolsSearch, Btn, M, C::ToolsMenu, &lngSearch, false, IcoSearch);
    add(C::ToolsStatistics, Btn, M, C::ToolsMenu, &lngStatistics, false, IcoStatistics);
    add(C::ToolsReport, Btn, M, C::ToolsMenu, &lngExportDataCreateReport, true, IcoReport);
    add(C::ToolsOptions, Btn, M, C::ToolsMenu, &lngOptions, true, IcoOptions);

    // Help.
    add(C::HelpMenu, Pop, M, TopOfBar, &lngHelp);
    add(C::HelpContents, Btn, M, C::HelpMenu, &lngHelpContents, false, IcoHelp);
    add(C::HelpTip, Btn, M, C::HelpMenu, &lngTipOfTheDay, false, IcoTip);
    add(C::HelpWebsite, Btn, M, C::HelpMenu, &lngWebsite, false, IcoWeb);
    add(C::HelpSupport, Btn, M, C::HelpMenu, &lngTechnicalSupport, false, IcoMail);
    add(C::HelpFeedback, Btn, M, C::HelpMenu, &lngSendFeedback);
    add(C::HelpCDCode, Btn, M, C::HelpMenu, &lngCDCode);
    add(C::HelpAbout, Btn, M, C::HelpMenu, &lngAbout, true);

    // The disk list's context menu, hidden in the menu bar.
    literal(C::DiskListMenu, Pop, M, TopOfBar, "disk");
    add(C::DiskListRefresh, Btn, M, C::DiskListMenu, &lngRefresh, false, IcoRefresh);
    add(C::DiskListSortMenu, Pop, M, C::DiskListMenu, &lngSortBy);
    const struct {
        C id;
        const QString* text;
    } diskSorts[] = {
        {C::DiskSortName, &lngArrangeByName},
        {C::DiskSortDiskID, &lngArrangeByDiskID},
        {C::DiskSortDiskNo, &lngArrangeByDiskNo},
        {C::DiskSortCategory, &lngArrangeByCategory},
        {C::DiskSortLocation, &lngArrangeByLocation},
        {C::DiskSortComment, &lngArrangeByComment},
        {C::DiskSortFolders, &lngArrangeByFolders},
        {C::DiskSortFiles, &lngArrangeByFiles},
        {C::DiskSortDataSize, &lngDataSize},
        {C::DiskSortFreeSpace, &lngArrangeByFreeSpace},
        {C::DiskSortCapacity, &lngArrangeByCapacity},
        {C::DiskSortDriveLetter, &lngArrangeByDriveLetter},
        {C::DiskSortLabel, &lngArrangeByLabel},
        {C::DiskSortDiskType, &lngArrangeByDiskType},
        {C::DiskSortFileSystem, &lngArrangeByFileSystem},
        {C::DiskSortSerial, &lngArrangeBySerialNumber},
        {C::DiskSortComputer, &lngArrangeByComputer},
        {C::DiskSortScanDate, &lngArrangeByScanDate},
        {C::DiskSortDescription, &lngArrangeByDescription},
        {C::DiskSortLoan, &lngArrangeByLoan},
    };
    for (const auto& s : diskSorts)
        add(s.id, Radio, M, C::DiskListSortMenu, s.text);
    add(C::DiskListScan, Btn, M, C::DiskListMenu, &lngScanDisk, true, IcoAddDisk);
    add(C::DiskListAddManually, Btn, M, C::DiskListMenu, &lngAddDiskManually, false, IcoAddManually);
    add(C::DiskListLoan, Btn, M, C::DiskListMenu, &lngLoanMenu, true, IcoContacts);
    add(C::DiskListReturned, Btn, M, C::DiskListMenu, &lngReturned);
    add(C::DiskListDelete, Btn, M, C::DiskListMenu, &lngDelete, true, IcoDelete);
    add(C::DiskListSearch, Btn, M, C::DiskListMenu, &lngSearchThisDisk, false, IcoSearch);
    add(C::DiskListProperties, Btn, M, C::DiskListMenu, &lngProperties, false, IcoProperties);

    // The file list's context menu, hidden in the menu bar.
    literal(C::FileListMenu, Pop, M, TopOfBar, "vw");
    add(C::ViewExecute, Btn, M, C::FileListMenu, &lngExecute);
    add(C::ViewOpenInExplorer, Btn, M, C::FileListMenu, &lngOpenInExplorer, false, IcoExplore);
    add(C::ViewModeMenu, Pop, M, C::FileListMenu, &lngView, true);
    add(C::ViewLargeIcons, Radio, M, C::ViewModeMenu, &lngLargeIcons);
    add(C::ViewSmallIcons, Radio, M, C::ViewModeMenu, &lngSmallIcons);
    add(C::ViewList, Radio, M, C::ViewModeMenu, &lngList);
    add(C::ViewDetails, Radio, M, C::ViewModeMenu, &lngDetails);
    add(C::ViewSortMenu, Pop, M, C::FileListMenu, &lngSortByViewMenu);
    add(C::ViewSortTrack, Radio, M, C::ViewSortMenu, &lngNumberSign);
    add(C::ViewSortName, Radio, M, C::ViewSortMenu, &lngArrangeByName);
    add(C::ViewSortSize, Radio, M, C::ViewSortMenu, &lngArrangeBySize);
    add(C::ViewSortType, Radio, M, C::ViewSortMenu, &lngArrangeByType);
    add(C::ViewSortModified, Radio, M, C::ViewSortMenu, &lngArrangeByModified);
    add(C::ViewSortComment, Radio, M, C::ViewSortMenu, &lngArrangeByComment);
    add(C::ViewSortDescription, Radio, M, C::ViewSortMenu, &lngArrangeByDescription);
    add(C::ViewSelectAll, Btn, M, C::FileListMenu, &lngSelectAll, true);
    add(C::ViewInvertSelection, Btn, M, C::FileListMenu, &lngInvertSelection);
    add(C::ViewSearchFolder, Btn, M, C::FileListMenu, &lngSearchThisFolder, true, IcoSearch);
    add(C::ViewRename, Btn, M, C::FileListMenu, &lngRenameInCatalog);
    add(C::ViewProperties, Btn, M, C::FileListMenu, &lngProperties, true, IcoProperties);

    // "Categories/Locations".
    add(C::TbCategories, Btn, B::Toolbar1, TopOfBar, &lngCategories, true, "tag", "Categories");
    add(C::TbLocations, Btn, B::Toolbar1, TopOfBar, &lngLocations, false, "mark-location", "Boxes");
    add(C::TbContacts, Btn, B::Toolbar1, TopOfBar, &lngContacts, false, IcoContacts, "Borrows");

    // "Disk types".
    add(C::TbAllTypes, Btn, B::ToolBar2, TopOfBar, &lngAllDiskTypes, true, "drive-multidisk", "ALL");
    add(C::TbFloppy, Btn, B::ToolBar2, TopOfBar, &lngFloppyDisks, false, "media-floppy", "FLOPPY");
    add(C::TbFixed, Btn, B::ToolBar2, TopOfBar, &lngHardDisks, false, "drive-harddisk", "FIXED");
    add(C::TbRemote, Btn, B::ToolBar2, TopOfBar, &lngNetworkDisks, false, "network-server", "REMOTE");
    add(C::TbCdRom, Btn, B::ToolBar2, TopOfBar, &lngCDsDVDs, false, "media-optical-dvd", "CDROM");
    add(C::TbRemovable, Btn, B::ToolBar2, TopOfBar, &lngRemovableDisks, false, "drive-removable-media", "REMOVABLE");
    add(C::TbRamDisk, Btn, B::ToolBar2, TopOfBar, &lngRAMDisks, false, "media-flash", "RAMDISK");
    add(C::TbFolder, Btn, B::ToolBar2, TopOfBar, &lngFolders, false, "folder", "FOLDER");
    add(C::TbUnknown, Btn, B::ToolBar2, TopOfBar, &lngUnknownDisks, false, "dialog-question", "UNKNOWN");

    // "Main".
    add(C::TbAdd, T::SplitButton, B::ToolBar3, TopOfBar, &lngScanDisk, true, IcoAddDisk);
    add(C::TbAddScan, Btn, B::ToolBar3, C::TbAdd, &lngScanDisk, false, IcoAddDisk);
    add(C::TbAddManually, Btn, B::ToolBar3, C::TbAdd, &lngAddDiskManually, false, IcoAddManually);
    add(C::TbDelete, Btn, B::ToolBar3, TopOfBar, &lngDelete, true, IcoDelete, "Delete");
    add(C::TbProperties, Btn, B::ToolBar3, TopOfBar, &lngProperties, false, IcoProperties, "Prop");
    add(C::TbSearch, Btn, B::ToolBar3, TopOfBar, &lngSearch, true, IcoSearch, "Search");
    add(C::TbStatistics, Btn, B::ToolBar3, TopOfBar, &lngStatistics, false, IcoStatistics, "Stat");
    add(C::TbReport, Btn, B::ToolBar3, TopOfBar, &lngExportDataCreateReport, false, IcoReport, "Report");
    add(C::TbEject, Btn, B::ToolBar3, TopOfBar, &lngEjectCD, true, IcoEject, "EjectCD");
    add(C::TbClose, Btn, B::ToolBar3, TopOfBar, &lngInsertCD, false, IcoClose, "CloseCD");
    add(C::TbOptions, Btn, B::ToolBar3, TopOfBar, &lngOptions, true, IcoOptions, "Options");
    add(C::TbHelp, Btn, B::ToolBar3, TopOfBar, &lngHelp, false, IcoHelp, "Help");

    // The folder tree's context menu.
    add(C::TreeExecute, Btn, B::FolderTreeMenu, TopOfBar, &lngExecute);
    add(C::TreeOpenInExplorer, Btn, B::FolderTreeMenu, TopOfBar, &lngOpenInExplorer, false, IcoExplore);
    add(C::TreeSearch, Btn, B::FolderTreeMenu, TopOfBar, &lngSearchThisFolder, true, IcoSearch);
    add(C::TreeRename, Btn, B::FolderTreeMenu, TopOfBar, &lngRenameInCatalog);
    add(C::TreeProperties, Btn, B::FolderTreeMenu, TopOfBar, &lngProperties, true, IcoProperties);

    // The tray menu.
    add(C::TrayRestore, Btn, B::TrayMenu, TopOfBar, &lngRestore);
    add(C::TrayAutoScan, Btn, B::TrayMenu, TopOfBar, &lngOpenScanDialogOnInsert, true);
    add(C::TrayEject, Btn, B::TrayMenu, TopOfBar, &lngEjectCD, false, IcoEject);
    add(C::TrayClose, Btn, B::TrayMenu, TopOfBar, &lngInsertCD, false, IcoClose);
    add(C::TrayWebsite, Btn, B::TrayMenu, TopOfBar, &lngWebsite, true, IcoWeb);
    add(C::TraySupport, Btn, B::TrayMenu, TopOfBar, &lngTechnicalSupport, false, IcoMail);
    add(C::TrayFeedback, Btn, B::TrayMenu, TopOfBar, &lngSendFeedback);
    add(C::TrayExit, Btn, B::TrayMenu, TopOfBar, &lngExit, true, IcoExit);

    // The file list's header menu: the column items by column index, then Customize columns.
    const QString* const fileCols[] = {&lngName,    &lngSize,        &lngType,      &lngModified,
                                       &lngComment, &lngDescription, &lngNumberSign};
    for (int i = 1; i <= HeaderMenus::FileColumns; ++i)
        add(C(HeaderMenus::FileColumnCommand(i)), Btn, B::FileHeaderMenu, TopOfBar, fileCols[i - 1]);
    add(C::FileHeaderCustomize, Btn, B::FileHeaderMenu, TopOfBar, &lngCustomizeColumns, true);

    // The disk list's header menu: the column items by column index, then Customize columns.
    const QString* const diskCols[] = {
        &lngName,     &lngDataSize, &lngFilesColumn, &lngFoldersColumn, &lngComment,  &lngCategory,   &lngLoan,
        &lngDiskID,   &lngScanDate, &lngDriveLetter, &lngLabel,         &lngDiskType, &lngFileSystem, &lngSerialNumber,
        &lngComputer, &lngLocation, &lngDiskNo,      &lngDescription,   &lngCapacity, &lngFreeSpace,
    };
    for (int i = 1; i <= HeaderMenus::DiskColumns; ++i)
        add(C(HeaderMenus::DiskColumnCommand(i)), Btn, B::DiskHeaderMenu, TopOfBar, diskCols[i - 1]);
    add(C::DiskHeaderCustomize, Btn, B::DiskHeaderMenu, TopOfBar, &lngCustomizeColumns, true);
    return t;
}

} // namespace

const std::vector<CommandRow>& MainCommandTable()
{
    static const std::vector<CommandRow> table = buildTable();
    return table;
}

const CommandRow* FindCommand(qint32 id)
{
    static const QHash<qint32, qsizetype> index = [] {
        QHash<qint32, qsizetype> h;
        const auto& t = MainCommandTable();
        for (qsizetype i = 0; i < qsizetype(t.size()); ++i)
            h.insert(t[size_t(i)].id, i);
        return h;
    }();
    const auto it = index.constFind(id);
    return it == index.constEnd() ? nullptr : &MainCommandTable()[size_t(*it)];
}

bool HiddenWhenBuilt(qint32 id)
{
    return isRecentCatalogCommand(id) || id == cmd(CommandId::DiskListMenu) || id == cmd(CommandId::FileListMenu) ||
           (id >= cmd(CommandId::TbFloppy) && id <= cmd(CommandId::TbUnknown));
}

bool IsToolbarCommand(qint32 id)
{
    return (id >= cmd(CommandId::TbContacts) && id <= cmd(CommandId::TbHelp)) || id == cmd(CommandId::TbAddScan) ||
           id == cmd(CommandId::TbAddManually) || id == cmd(CommandId::TbLocations) ||
           id == cmd(CommandId::TbCategories);
}
