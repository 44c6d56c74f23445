#include "mainwindow/CommandTable.h"

#include "base/InterfaceTexts.h"

#include <QHash>

namespace {

using T = ControlType;
using B = CommandBar;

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
    auto add = [&t](qint32 id, T type, B bar, qint32 parent, const QString* text, bool group = false,
                    const char* icon = None, const char* parameter = "") {
        t.push_back({id, type, bar, parent, text, "", group, parameter, icon});
    };
    auto literal = [&t](qint32 id, T type, B bar, qint32 parent, const char* caption) {
        t.push_back({id, type, bar, parent, nullptr, caption, false, "", None});
    };
    const B M = B::MenuBar;

    // File.
    add(199, Pop, M, 0, &lngFile);
    add(100, Btn, M, 199, &lngNew, false, IcoNew);
    add(101, Btn, M, 199, &lngOpen, false, IcoOpen);
    add(110, Pop, M, 199, &lngAccessMode, true);
    add(107, Radio, M, 110, &lngFullAccess);
    add(108, Radio, M, 110, &lngReadOnlyAccess);
    add(109, Btn, M, 110, &lngAccessOptions, true);
    add(102, Btn, M, 199, &lngDatabaseInfo, true, IcoInfo);
    add(103, Btn, M, 199, &lngClearDatabaseMenu);
    add(104, Btn, M, 199, &lngCompactDatabase);
    add(105, Pop, M, 199, &lngRecentFiles, true);
    for (qint32 n = 1; n <= 20; ++n)
        literal(n, Btn, M, 105, "MRU");
    add(117, Btn, M, 105, &lngClearList, true);
    add(106, Btn, M, 199, &lngExit, true, IcoExit);

    // Categories, also the category tree's context menu.
    add(299, Pop, M, 0, &lngCategories);
    add(205, Btn, M, 299, &lngQuickAdd, false, IcoQuickAdd);
    add(200, Btn, M, 299, &lngAdd, true, IcoPlus);
    add(201, Btn, M, 299, &lngRename);
    add(202, Btn, M, 299, &lngDelete, false, IcoDelete);
    add(203, Btn, M, 299, &lngSortByName, true, IcoSortName);
    add(204, Btn, M, 299, &lngSortByDisks, false, IcoSortCount);
    add(206, Radio, M, 299, &lngNormalMode, true);
    add(207, Radio, M, 299, &lngAdvancedMode);
    add(209, Btn, M, 299, &lngSearchThisDisk, true, IcoSearch);
    add(208, Btn, M, 299, &lngProperties, true, IcoProperties);

    // Disks.
    add(399, Pop, M, 0, &lngDisks);
    add(300, Btn, M, 399, &lngScanDisk, false, IcoAddDisk);
    add(305, Btn, M, 399, &lngAddDiskManually, false, IcoAddManually);
    add(301, Btn, M, 399, &lngLoanMenu, true, IcoContacts);
    add(302, Btn, M, 399, &lngReturned);
    add(303, Btn, M, 399, &lngDelete, true, IcoDelete);
    add(304, Btn, M, 399, &lngProperties, false, IcoProperties);

    // View.
    add(599, Pop, M, 0, &lngView);
    add(522, Pop, M, 599, &lngToolbars);
    literal(59392, Btn, M, 522, "&Toolbar List");
    add(512, Btn, M, 522, &lngToolTips, true);
    add(514, Btn, M, 522, &lngLargeIcons);
    add(515, Btn, M, 522, &lngLockToolbars);
    add(516, Btn, M, 522, &lngRestoreDefaults, true);
    add(523, Pop, M, 599, &lngPanes);
    add(517, Btn, M, 523, &lngCategoriesLocations, true);
    add(518, Btn, M, 523, &lngDisks);
    add(519, Btn, M, 523, &lngDiskContents);
    add(520, Btn, M, 523, &lngRestoreDefaults, true);
    add(513, Btn, M, 599, &lngStatusBar);
    add(500, Radio, M, 599, &lngCategories, true);
    add(521, Radio, M, 599, &lngLocations);
    add(501, Radio, M, 599, &lngContacts);
    add(502, Radio, M, 599, &lngAllDiskTypes, true);
    add(503, Radio, M, 599, &lngFloppyDisks);
    add(504, Radio, M, 599, &lngHardDisks);
    add(505, Radio, M, 599, &lngNetworkDisks);
    add(506, Radio, M, 599, &lngCDsDVDs);
    add(507, Radio, M, 599, &lngRemovableDisks);
    add(508, Radio, M, 599, &lngRAMDisks);
    add(509, Radio, M, 599, &lngFolders);
    add(510, Radio, M, 599, &lngUnknownDisks);
    add(511, Radio, M, 599, &lngRefresh, true, IcoRefresh);

    // Tools.
    add(699, Pop, M, 0, &lngTools);
    add(600, Btn, M, 699, &lngSearch, false, IcoSearch);
    add(601, Btn, M, 699, &lngStatistics, false, IcoStatistics);
    add(602, Btn, M, 699, &lngExportDataCreateReport, true, IcoReport);
    add(603, Btn, M, 699, &lngOptions, true, IcoOptions);

    // Help.
    add(799, Pop, M, 0, &lngHelp);
    add(700, Btn, M, 799, &lngHelpContents, false, IcoHelp);
    add(701, Btn, M, 799, &lngTipOfTheDay, false, IcoTip);
    add(703, Btn, M, 799, &lngWebsite, false, IcoWeb);
    add(704, Btn, M, 799, &lngTechnicalSupport, false, IcoMail);
    add(705, Btn, M, 799, &lngSendFeedback);
    add(707, Btn, M, 799, &lngCDCode);
    add(706, Btn, M, 799, &lngAbout, true);

    // The disk list's context menu, hidden in the menu bar.
    literal(10099, Pop, M, 0, "disk");
    add(10000, Btn, M, 10099, &lngRefresh, false, IcoRefresh);
    add(10001, Pop, M, 10099, &lngSortBy);
    const struct {
        qint32 id;
        const QString* text;
    } diskSorts[] = {
        {10002, &lngArrangeByName},         {10009, &lngArrangeByDiskID},   {10025, &lngArrangeByDiskNo},
        {10006, &lngArrangeByCategory},     {10024, &lngArrangeByLocation}, {10008, &lngArrangeByComment},
        {10005, &lngArrangeByFolders},      {10004, &lngArrangeByFiles},    {10003, &lngDataSize},
        {10028, &lngArrangeByFreeSpace},    {10027, &lngArrangeByCapacity}, {10011, &lngArrangeByDriveLetter},
        {10012, &lngArrangeByLabel},        {10013, &lngArrangeByDiskType}, {10014, &lngArrangeByFileSystem},
        {10015, &lngArrangeBySerialNumber}, {10016, &lngArrangeByComputer}, {10010, &lngArrangeByScanDate},
        {10026, &lngArrangeByDescription},  {10007, &lngArrangeByLoan},
    };
    for (const auto& s : diskSorts)
        add(s.id, Radio, M, 10001, s.text);
    add(10017, Btn, M, 10099, &lngScanDisk, true, IcoAddDisk);
    add(10023, Btn, M, 10099, &lngAddDiskManually, false, IcoAddManually);
    add(10018, Btn, M, 10099, &lngLoanMenu, true, IcoContacts);
    add(10019, Btn, M, 10099, &lngReturned);
    add(10020, Btn, M, 10099, &lngDelete, true, IcoDelete);
    add(10021, Btn, M, 10099, &lngSearchThisDisk, false, IcoSearch);
    add(10022, Btn, M, 10099, &lngProperties, false, IcoProperties);

    // The file list's context menu, hidden in the menu bar.
    literal(499, Pop, M, 0, "vw");
    add(400, Btn, M, 499, &lngExecute);
    add(401, Btn, M, 499, &lngOpenInExplorer, false, IcoExplore);
    add(402, Pop, M, 499, &lngView, true);
    add(403, Radio, M, 402, &lngLargeIcons);
    add(404, Radio, M, 402, &lngSmallIcons);
    add(405, Radio, M, 402, &lngList);
    add(406, Radio, M, 402, &lngDetails);
    add(407, Pop, M, 499, &lngSortByViewMenu);
    add(420, Radio, M, 407, &lngNumberSign);
    add(408, Radio, M, 407, &lngArrangeByName);
    add(409, Radio, M, 407, &lngArrangeBySize);
    add(410, Radio, M, 407, &lngArrangeByType);
    add(411, Radio, M, 407, &lngArrangeByModified);
    add(418, Radio, M, 407, &lngArrangeByComment);
    add(419, Radio, M, 407, &lngArrangeByDescription);
    add(413, Btn, M, 499, &lngSelectAll, true);
    add(414, Btn, M, 499, &lngInvertSelection);
    add(415, Btn, M, 499, &lngSearchThisFolder, true, IcoSearch);
    add(417, Btn, M, 499, &lngRenameInCatalog);
    add(416, Btn, M, 499, &lngProperties, true, IcoProperties);

    // "Categories/Locations".
    add(10499, Btn, B::Toolbar1, 0, &lngCategories, true, "tag", "Categories");
    add(10425, Btn, B::Toolbar1, 0, &lngLocations, false, "mark-location", "Boxes");
    add(10401, Btn, B::Toolbar1, 0, &lngContacts, false, IcoContacts, "Borrows");

    // "Disk types".
    add(10402, Btn, B::ToolBar2, 0, &lngAllDiskTypes, true, "drive-multidisk", "ALL");
    add(10403, Btn, B::ToolBar2, 0, &lngFloppyDisks, false, "media-floppy", "FLOPPY");
    add(10404, Btn, B::ToolBar2, 0, &lngHardDisks, false, "drive-harddisk", "FIXED");
    add(10405, Btn, B::ToolBar2, 0, &lngNetworkDisks, false, "network-server", "REMOTE");
    add(10406, Btn, B::ToolBar2, 0, &lngCDsDVDs, false, "media-optical-dvd", "CDROM");
    add(10407, Btn, B::ToolBar2, 0, &lngRemovableDisks, false, "drive-removable-media", "REMOVABLE");
    add(10408, Btn, B::ToolBar2, 0, &lngRAMDisks, false, "media-flash", "RAMDISK");
    add(10409, Btn, B::ToolBar2, 0, &lngFolders, false, "folder", "FOLDER");
    add(10410, Btn, B::ToolBar2, 0, &lngUnknownDisks, false, "dialog-question", "UNKNOWN");

    // "Main".
    add(10411, T::SplitButton, B::ToolBar3, 0, &lngScanDisk, true, IcoAddDisk);
    add(10423, Btn, B::ToolBar3, 10411, &lngScanDisk, false, IcoAddDisk);
    add(10424, Btn, B::ToolBar3, 10411, &lngAddDiskManually, false, IcoAddManually);
    add(10412, Btn, B::ToolBar3, 0, &lngDelete, true, IcoDelete, "Delete");
    add(10413, Btn, B::ToolBar3, 0, &lngProperties, false, IcoProperties, "Prop");
    add(10414, Btn, B::ToolBar3, 0, &lngSearch, true, IcoSearch, "Search");
    add(10415, Btn, B::ToolBar3, 0, &lngStatistics, false, IcoStatistics, "Stat");
    add(10416, Btn, B::ToolBar3, 0, &lngExportDataCreateReport, false, IcoReport, "Report");
    add(10417, Btn, B::ToolBar3, 0, &lngEjectCD, true, IcoEject, "EjectCD");
    add(10418, Btn, B::ToolBar3, 0, &lngInsertCD, false, IcoClose, "CloseCD");
    add(10419, Btn, B::ToolBar3, 0, &lngOptions, true, IcoOptions, "Options");
    add(10420, Btn, B::ToolBar3, 0, &lngHelp, false, IcoHelp, "Help");

    // The folder tree's context menu.
    add(900, Btn, B::FolderTreeMenu, 0, &lngExecute);
    add(901, Btn, B::FolderTreeMenu, 0, &lngOpenInExplorer, false, IcoExplore);
    add(902, Btn, B::FolderTreeMenu, 0, &lngSearchThisFolder, true, IcoSearch);
    add(904, Btn, B::FolderTreeMenu, 0, &lngRenameInCatalog);
    add(903, Btn, B::FolderTreeMenu, 0, &lngProperties, true, IcoProperties);

    // The tray menu.
    add(10300, Btn, B::TrayMenu, 0, &lngRestore);
    add(10301, Btn, B::TrayMenu, 0, &lngOpenScanDialogOnInsert, true);
    add(10302, Btn, B::TrayMenu, 0, &lngEjectCD, false, IcoEject);
    add(10303, Btn, B::TrayMenu, 0, &lngInsertCD, false, IcoClose);
    add(10304, Btn, B::TrayMenu, 0, &lngWebsite, true, IcoWeb);
    add(10305, Btn, B::TrayMenu, 0, &lngTechnicalSupport, false, IcoMail);
    add(10306, Btn, B::TrayMenu, 0, &lngSendFeedback);
    add(10307, Btn, B::TrayMenu, 0, &lngExit, true, IcoExit);

    // The file list's header menu.
    const struct {
        qint32 id;
        const QString* text;
    } fileCols[] = {{10101, &lngName},    {10102, &lngSize},        {10103, &lngType},      {10104, &lngModified},
                    {10106, &lngComment}, {10107, &lngDescription}, {10108, &lngNumberSign}};
    for (const auto& c : fileCols)
        add(c.id, Btn, B::FileHeaderMenu, 0, c.text);
    add(10105, Btn, B::FileHeaderMenu, 0, &lngCustomizeColumns, true);

    // The disk list's header menu.
    const struct {
        qint32 id;
        const QString* text;
    } diskCols[] = {
        {10200, &lngName},       {10201, &lngDataSize},     {10202, &lngFilesColumn}, {10203, &lngFoldersColumn},
        {10204, &lngComment},    {10205, &lngCategory},     {10206, &lngLoan},        {10207, &lngDiskID},
        {10208, &lngScanDate},   {10209, &lngDriveLetter},  {10210, &lngLabel},       {10211, &lngDiskType},
        {10212, &lngFileSystem}, {10213, &lngSerialNumber}, {10214, &lngComputer},    {10216, &lngLocation},
        {10217, &lngDiskNo},     {10218, &lngDescription},  {10219, &lngCapacity},    {10220, &lngFreeSpace},
    };
    for (const auto& c : diskCols)
        add(c.id, Btn, B::DiskHeaderMenu, 0, c.text);
    add(10215, Btn, B::DiskHeaderMenu, 0, &lngCustomizeColumns, true);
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
    return (id >= 1 && id <= 20) || id == cmd(CommandId::DiskListMenu) || id == cmd(CommandId::FileListMenu) ||
           (id >= cmd(CommandId::TbFloppy) && id <= cmd(CommandId::TbUnknown));
}

bool IsToolbarCommand(qint32 id)
{
    return (id >= 10401 && id <= 10420) || id == 10423 || id == 10424 || id == 10425 || id == 10499;
}
