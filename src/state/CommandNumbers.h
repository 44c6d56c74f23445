#pragma once
// The numbers of the main window's commands, the one table of them. Every menu item, toolbar
// button and context-menu item carries one; a window that offers the same action uses the same
// number. The numbers are fixed: the stored toolbar layouts and other settings hold them. Code
// and tests name a command by its CommandId and never write its number; the test
// CommandNumbers.NoSourceWritesTheNumberOfACommand fails when a number appears elsewhere. The table
// lies here, below every room that names a command, so that logic reaching the main window
// through MainFormFrame uses the same names as the window itself.

#include <QtGlobal>

enum class CommandId : qint32 {
    // 1 to 20: the recent catalogs.
    RecentFirst = 1,
    RecentLast = 20,

    // File menu.
    FileMenu = 199,
    FileNew = 100,
    FileOpen = 101,
    FileInfo = 102,
    FileClearDB = 103,
    FileCompactDB = 104,
    FileRecentMenu = 105,
    FileExit = 106,
    FullAccess = 107,
    ReadOnlyAccess = 108,
    AccessOptions = 109,
    AccessModeMenu = 110,
    FileClearList = 117,

    // Categories menu, also the category tree's context menu.
    CategoriesMenu = 299,
    CategoryAdd = 200,
    CategoryRename = 201,
    CategoryDelete = 202,
    CategorySortByName = 203,
    CategorySortByDisks = 204,
    CategoryQuickAdd = 205,
    CategoryNormalMode = 206,
    CategoryAdvancedMode = 207,
    CategoryProperties = 208,
    CategorySearch = 209,

    // Disks menu.
    DisksMenu = 399,
    DiskScan = 300,
    DiskLoan = 301,
    DiskReturned = 302,
    DiskDelete = 303,
    DiskProperties = 304,
    DiskAddManually = 305,

    // File-list context menu "vw".
    FileListMenu = 499,
    ViewExecute = 400,
    ViewOpenInExplorer = 401,
    ViewModeMenu = 402,
    ViewLargeIcons = 403,
    ViewSmallIcons = 404,
    ViewList = 405,
    ViewDetails = 406,
    ViewSortMenu = 407,
    ViewSortName = 408,
    ViewSortSize = 409,
    ViewSortType = 410,
    ViewSortModified = 411,
    ViewSelectAll = 413,
    ViewInvertSelection = 414,
    ViewSearchFolder = 415,
    ViewProperties = 416,
    ViewRename = 417,
    ViewSortComment = 418,
    ViewSortDescription = 419,
    ViewSortTrack = 420,

    // View menu.
    ViewMenu = 599,
    ViewCategories = 500,
    ViewContacts = 501,
    ViewAllTypes = 502,
    ViewFloppy = 503,
    ViewFixed = 504,
    ViewRemote = 505,
    ViewCdRom = 506,
    ViewRemovable = 507,
    ViewRamDisk = 508,
    ViewFolder = 509,
    ViewUnknown = 510,
    ViewRefresh = 511,
    ViewToolTips = 512,
    ViewStatusBar = 513,
    ViewLargeToolbarIcons = 514,
    ViewLockToolbars = 515,
    ViewRestoreToolbars = 516,
    ViewPaneCategories = 517,
    ViewPaneDisks = 518,
    ViewPaneContents = 519,
    ViewRestorePanes = 520,
    ViewLocations = 521,
    ViewToolbarsMenu = 522,
    ViewPanesMenu = 523,

    // Tools menu.
    ToolsMenu = 699,
    ToolsSearch = 600,
    ToolsStatistics = 601,
    ToolsReport = 602,
    ToolsOptions = 603,

    // Help menu.
    HelpMenu = 799,
    HelpContents = 700,
    HelpTip = 701,
    HelpWebsite = 703,
    HelpSupport = 704,
    HelpFeedback = 705,
    HelpAbout = 706,
    HelpCDCode = 707,

    // Folder-tree context menu.
    TreeExecute = 900,
    TreeOpenInExplorer = 901,
    TreeSearch = 902,
    TreeProperties = 903,
    TreeRename = 904,

    // Disk-list context menu "disk".
    DiskListMenu = 10099,
    DiskListRefresh = 10000,
    DiskListSortMenu = 10001,
    DiskSortName = 10002,
    DiskSortDataSize = 10003,
    DiskSortFiles = 10004,
    DiskSortFolders = 10005,
    DiskSortCategory = 10006,
    DiskSortLoan = 10007,
    DiskSortComment = 10008,
    DiskSortDiskID = 10009,
    DiskSortScanDate = 10010,
    DiskSortDriveLetter = 10011,
    DiskSortLabel = 10012,
    DiskSortDiskType = 10013,
    DiskSortFileSystem = 10014,
    DiskSortSerial = 10015,
    DiskSortComputer = 10016,
    DiskListScan = 10017,
    DiskListLoan = 10018,
    DiskListReturned = 10019,
    DiskListDelete = 10020,
    DiskListSearch = 10021,
    DiskListProperties = 10022,
    DiskListAddManually = 10023,
    DiskSortLocation = 10024,
    DiskSortDiskNo = 10025,
    DiskSortDescription = 10026,
    DiskSortCapacity = 10027,
    DiskSortFreeSpace = 10028,

    // Column-header menus: 10101 to 10108 (file list), 10200 to 10220 (disk list).
    FileHeaderFirst = 10101,
    FileHeaderCustomize = 10105,
    FileHeaderLast = 10108,
    DiskHeaderFirst = 10200,
    DiskHeaderCustomize = 10215,
    DiskHeaderLast = 10220,

    // Tray menu.
    TrayRestore = 10300,
    TrayAutoScan = 10301,
    TrayEject = 10302,
    TrayClose = 10303,
    TrayWebsite = 10304,
    TraySupport = 10305,
    TrayFeedback = 10306,
    TrayExit = 10307,

    // Toolbars.
    TbContacts = 10401,
    TbAllTypes = 10402,
    TbFloppy = 10403,
    TbFixed = 10404,
    TbRemote = 10405,
    TbCdRom = 10406,
    TbRemovable = 10407,
    TbRamDisk = 10408,
    TbFolder = 10409,
    TbUnknown = 10410,
    TbAdd = 10411,
    TbDelete = 10412,
    TbProperties = 10413,
    TbSearch = 10414,
    TbStatistics = 10415,
    TbReport = 10416,
    TbEject = 10417,
    TbClose = 10418,
    TbOptions = 10419,
    TbHelp = 10420,
    TbAddScan = 10423,
    TbAddManually = 10424,
    TbLocations = 10425,
    TbCategories = 10499,

    // The search window's result-list menu: its Sort by submenu with the sort commands of
    // columns 0 to 8 (from SearchSortFirst on) and 9 to 14 (from SearchSortTenth on), then its
    // own commands; the commands it shares with the main window's file list keep their numbers.
    SearchSortMenu = 10500,
    SearchSortFirst = 10501,
    SearchSortNinth = 10509,
    SearchSelectAll = 10510,
    SearchInvertSelection = 10511,
    SearchOpenInCatalog = 10512,
    SearchSortTenth = 10513,
    SearchSortLast = 10518,
    // The search window's column-header menu, with "Customize columns" in the middle.
    SearchHeaderFirst = 10601,
    SearchHeaderCustomize = 10610,
    SearchHeaderLast = 10616,

    // The command bars' own toolbar list in the Toolbars submenu.
    ToolbarList = 59392,
};

constexpr qint32 cmd(CommandId id)
{
    return static_cast<qint32>(id);
}

// Whether id is one of the recent catalogs' commands.
constexpr bool isRecentCatalogCommand(qint32 id)
{
    return id >= cmd(CommandId::RecentFirst) && id <= cmd(CommandId::RecentLast);
}
