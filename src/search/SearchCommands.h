#pragma once
// The commands of the search window's result list that act on found items: opening a file
// with its program, showing an item in the file manager or in the disk browser, the
// properties of the selection, and what a double click or Enter does. They read the rows of
// the result model; the paths handed to the desktop are the real paths found through the
// catalog (an entry inside a scanned archive has none, and its commands do nothing).
// User-interface thread, on the program's open catalog.

#include "catalog/ElementPaths.h"

#include <QtGlobal>

class QObject;

namespace CatalogSearch {

class SearchResultModel;

// Where a result row lies on disk: a disk row its Drive_Folder, an entry its real path.
ElementPaths::ElementPath resultPath(const SearchResultModel& results, int r);

// Execute: opens the current row's file (a file row only) with its program.
void openFoundEntry(const QObject* frm, const SearchResultModel& results);
// Open in Explorer: the file manager on the folder that holds the current row's item.
void showFoundInFileManager(const QObject* frm, const SearchResultModel& results);
// Open in catalog: the disk browser on the current row: a disk, or the folder that holds the
// entry with the entry selected; with browseFolder a folder entry is opened itself.
void mnuSearchOpenInCatalog(const QObject* frm, const SearchResultModel& results, bool browseFolder = false);
// Properties: leaves the request that DiskPropertiesSearch carries out.
void showFoundProperties();
// Carries out a pending properties request (Lists::PropertiesRequest) for the selected rows:
// one disk, one or several entries, or a summary of several disks or of disks and entries.
// Nothing without a request or without a selected row.
void DiskPropertiesSearch(const QObject* frm, const SearchResultModel& results);
// The double click on the current row (and Enter with one selected row): a disk or a folder
// opens in the disk browser; a file by the preference FileDoubleClick (open, file manager,
// properties).
void openResult(const QObject* frm, const SearchResultModel& results);

// The result-list menu's selection mode: 0 no row under the pointer, 1 several rows
// selected, 2 one disk or folder, 3 one file.
qint16 PopupMode(const SearchResultModel& results, bool rowUnderPointer);

} // namespace CatalogSearch
