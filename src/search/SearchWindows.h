#pragma once
// The search window (SearchWindow) as the rest of the program opens it, and the disk browser as the
// search window opens it for a result. The window layer installs the real windows while the
// program runs; tests install a stand-in that records what was asked. Without one nothing is
// shown.

#include "base/Installable.h"
#include "search/SearchScopes.h"

#include <QtGlobal>

class QObject;

// What the disk browser is asked to show: a disk, or an entry of a disk (its folder listed
// with the entry selected, or with browseFolder the folder entry itself opened).
struct DiskBrowserRequest {
    qint32 pIDCD = 0;
    bool pIsDisk = false;
    qint32 pIDElement = 0;
    bool pBrowseFolder = false;
};

class SearchWindows : public Installable<SearchWindows> {
public:
    virtual ~SearchWindows() = default;

    // A new search window with the preset scope, shown modally with owner as its owner and
    // released when it has closed; returns then.
    virtual void showSearch(const QObject* owner, const CatalogSearch::SearchPreset& preset) = 0;
    // A new disk browser for the request, shown modally and released when it has closed.
    virtual void showDiskBrowser(const QObject* owner, const DiskBrowserRequest& request) = 0;
};

namespace CatalogSearch {

// The openers of the search window. Search: without a preset. DiskSearch: the disk IDCD
// (its Drive_Folder as the path). FolderSearch, TreeSearch: a folder of disk IDCD by its
// stored path. CategorySearch: the node nodeKey of tree mode (nothing preset for the root).
void Search(const QObject* owner);
void DiskSearch(const QObject* owner, qint32 IDCD);
void FolderSearch(const QObject* owner, qint32 IDCD, const QString& folderPath);
void CategorySearch(const QObject* owner, qint16 mode, const QString& nodeKey);

} // namespace CatalogSearch
