// The result list's commands on found items.

#include "search/SearchCommands.h"

#include "base/ErrorHandling.h"
#include "catalog/ElementPaths.h"
#include "core/Common.h"
#include "core/UserSettings.h"
#include "lists/Lists.h"
#include "platform/Recordset.h"
#include "search/SearchResultModel.h"
#include "search/SearchWindows.h"
#include "state/CatalogState.h"
#include "state/PropertiesWindows.h"

namespace CatalogSearch {

namespace {

// The disk's own path (its Drive_Folder) and volume; not found when the disk is gone.
ElementPaths::ElementPath diskPath(qint32 IDCD)
{
    // The column order matters here, as the reads below go by index: 0 is the path, 1 to 3 fill
    // the root.
    Statement q =
        CatalogDatabase.prepare(QStringLiteral("SELECT Drive_Folder, DriveRoot, SN, Label FROM CDs WHERE IDCD = ?"));
    q.bind(1, IDCD);
    ElementPaths::ElementPath out;
    if (!q.step())
        return out;
    // A NULL column gives a null QString, so columnText is called only on columns that hold a
    // value.
    const auto text = [&q](int c) { return q.columnIsNull(c) ? QString() : q.columnText(c); };
    // Set only once a row was read, so a caller can tell a missing disk (found still unset) from a
    // disk whose Drive_Folder is empty.
    out.found = true;
    out.isFolder = true;
    out.path = text(0);
    out.root = {text(1), text(2), text(3)};
    return out;
}

// The disk that holds the entry ID; 0 when there is none.
qint32 GetCDIDbyElementID(qint32 ID)
{
    // An entry is tied to its disk only through its folder: Elements.IDPATH leads to the Paths
    // row, and that row holds the IDCD.
    Statement q = CatalogDatabase.prepare(QStringLiteral(
        "SELECT Paths.IDCD FROM Paths INNER JOIN Elements ON Paths.IDPATH = Elements.IDPATH WHERE Elements.ID = ?"));
    q.bind(1, ID);
    return q.step() ? q.columnInt(0) : 0;
}

// The current row if it lies within the model, otherwise -1. Callers test for a negative result
// before they call results.row(), so an empty list or a stale row index never reaches it.
int currentItem(const SearchResultModel& results)
{
    const int r = results.currentRow();
    return r >= 0 && r < results.rowCount() ? r : -1;
}

void openInCatalog(const QObject* frm, const SearchResultModel& results, int r, bool browseFolder)
{
    SearchWindows* const windows = SearchWindows::current();
    if (!windows)
        return;
    const SearchRow& row = results.row(r);
    DiskBrowserRequest request;
    // The meaning of row.id depends on the kind: for a disk it is the IDCD itself, for a file or
    // folder it is the element ID, from which the disk must first be looked up.
    if (row.kind == SearchRow::Disk) {
        request.pIsDisk = true;
        request.pIDCD = row.id;
    } else {
        request.pIDCD = GetCDIDbyElementID(row.id);
        request.pIDElement = row.id;
        request.pBrowseFolder = browseFolder;
    }
    windows->showDiskBrowser(frm, request);
}

} // namespace

// Does not check r, so the caller must pass a valid row, as the commands here do through
// currentItem. The row's kind decides which table row.id is looked up in.
ElementPaths::ElementPath resultPath(const SearchResultModel& results, int r)
{
    ErrScope err("SearchWindow.resultPath(r)", r);
    const SearchRow& row = results.row(r);
    ERR_LINE;
    return row.kind == SearchRow::Disk ? diskPath(row.id) : ElementPaths::elementPath(row.id);
}

void openFoundEntry(const QObject* frm, const SearchResultModel& results)
{
    ErrScope err("SearchWindow.openFoundEntry");
    const int r = currentItem(results);
    // The range test must come first, since the short circuit keeps row(r) from being called with
    // -1.
    if (r < 0 || results.row(r).kind != SearchRow::File)
        return;
    ERR_LINE;
    const ElementPaths::ElementPath entry = resultPath(results, r);
    // An entry inside a scanned archive has no file of its own on disk that could be opened.
    if (entry.insideArchive)
        return;
    ERR_LINE;
    Lists::ExecuteEntry(frm, entry);
}

void showFoundInFileManager(const QObject* frm, const SearchResultModel& results)
{
    ErrScope err("SearchWindow.showFoundInFileManager");
    const int r = currentItem(results);
    if (r < 0)
        return;
    ERR_LINE;
    const ElementPaths::ElementPath entry = resultPath(results, r);
    if (entry.insideArchive)
        return;
    ERR_LINE;
    Common::OpenInExplorerList(frm, entry.path, entry.root);
}

void mnuSearchOpenInCatalog(const QObject* frm, const SearchResultModel& results, bool browseFolder)
{
    ErrScope err("SearchWindow.mnuSearchOpenInCatalog");
    const int r = currentItem(results);
    if (r < 0)
        return;
    ERR_LINE;
    openInCatalog(frm, results, r, browseFolder);
}

void showFoundProperties()
{
    Lists::PropertiesRequest = 1;
}

void DiskPropertiesSearch(const QObject* frm, const SearchResultModel& results)
{
    ErrScope err("SearchWindow.DiskPropertiesSearch");
    if (Lists::PropertiesRequest == 0)
        return;
    // Cleared before the selection is looked at, so a request is used up even when nothing is
    // selected and cannot open a window at some later call.
    Lists::PropertiesRequest = 0;
    ERR_LINE;
    const SelectionSummary s = results.selectionSummary();
    // Nothing selected (the click that opened the menu took the selection away): no window.
    if (s.count == 0)
        return;
    PropertiesWindows* const properties = PropertiesWindows::current();
    if (!properties)
        return;
    ERR_LINE;
    // Two disks, or one disk with three files, give the summary. One disk alone has a single ID,
    // taken with front(). Three files without a disk go to showEntries with all their IDs.
    if (s.diskSeen && (s.entrySeen || s.disks > 1))
        properties->showSummary(frm, s.disks, s.folders, s.files, s.totalSize);
    else if (s.diskSeen)
        properties->showDisk(frm, s.ids.front());
    else
        properties->showEntries(frm, s.ids);
}

void openResult(const QObject* frm, const SearchResultModel& results)
{
    ErrScope err("SearchWindow.openResult");
    const int r = currentItem(results);
    if (r < 0)
        return;
    const SearchRow& row = results.row(r);
    // Disks and folders skip the preference. The true asks for a folder to be opened itself rather
    // than shown in its parent; for a disk openInCatalog ignores it.
    if (row.kind != SearchRow::File) {
        ERR_LINE;
        openInCatalog(frm, results, r, true);
        return;
    }
    // Only files get here. A preference value other than 0, 1 or 2 makes the double click do
    // nothing.
    switch (FileDoubleClickPref) {
    case 0: {
        ERR_LINE;
        const ElementPaths::ElementPath entry = resultPath(results, r);
        if (!entry.insideArchive)
            Lists::ExecuteEntry(frm, entry);
        break;
    }
    case 1: {
        ERR_LINE;
        const ElementPaths::ElementPath entry = resultPath(results, r);
        if (!entry.insideArchive)
            Common::OpenInExplorerList(frm, entry.path, entry.root);
        break;
    }
    case 2:
        // DiskPropertiesSearch returns at once without a pending request, so it is set just before
        // the call. The window then covers the selected rows, not row r as in the other two cases.
        Lists::PropertiesRequest = 1;
        ERR_LINE;
        DiskPropertiesSearch(frm, results);
        break;
    default:
        break;
    }
}

qint16 PopupMode(const SearchResultModel& results, bool rowUnderPointer)
{
    if (!rowUnderPointer)
        return 0;
    // Tested before the kind, so two selected files give 1, not 3.
    if (results.selectedRows().size() > 1)
        return 1;
    const int r = currentItem(results);
    // With no valid current row the answer is 2, the same as for a disk or folder.
    return r >= 0 && results.row(r).kind == SearchRow::File ? 3 : 2;
}

} // namespace CatalogSearch
