// The openers of the search window.

#include "base/ErrorHandling.h"
#include "catalog/ClassificationTree.h"
#include "core/Common.h"
#include "search/SearchWindows.h"
#include "state/CatalogState.h"

namespace CatalogSearch {

namespace {

void show(const QObject* owner, const SearchPreset& preset)
{
    // Without a current SearchWindows object the search request is dropped silently.
    if (SearchWindows* const windows = SearchWindows::current())
        windows->showSearch(owner, preset);
}

} // namespace

void Search(const QObject* owner)
{
    ErrScope err("CatalogSearch.Search");
    ERR_LINE;
    // The empty braces pass a default SearchPreset, so no disk, folder or node is preset.
    show(owner, {});
}

void DiskSearch(const QObject* owner, qint32 IDCD)
{
    ErrScope err("CatalogSearch.DiskSearch(IDCD)", IDCD);
    SearchPreset preset;
    preset.pIDCD = IDCD;
    ERR_LINE;
    Statement q = CatalogDatabase.prepare(QStringLiteral("SELECT Drive_Folder FROM CDs WHERE IDCD = ?"));
    q.bind(1, IDCD);
    // step() has to run before the column is read. A missing disk or a NULL Drive_Folder gives an
    // empty path, and the search window is still asked for, with pIDCD set.
    preset.pPath = q.step() && !q.columnIsNull(0) ? q.columnText(0) : QString();
    ERR_LINE;
    show(owner, preset);
}

void FolderSearch(const QObject* owner, qint32 IDCD, const QString& folderPath)
{
    ErrScope err("CatalogSearch.FolderSearch(IDCD,folderPath)", IDCD, folderPath);
    SearchPreset preset;
    preset.pIDCD = IDCD;
    preset.pPath = folderPath;
    ERR_LINE;
    show(owner, preset);
}

void CategorySearch(const QObject* owner, qint16 mode, const QString& nodeKey)
{
    ErrScope err("CatalogSearch.CategorySearch(mode,nodeKey)", mode, nodeKey);
    SearchPreset preset;
    // An empty key or the root key leaves the preset at its defaults, so the call then acts like
    // Search.
    if (!nodeKey.isEmpty() && nodeKey != ClassificationTree::RootKey) {
        ERR_LINE;
        // For a node, pIDCD carries the number GetID1 takes from the key instead of a disk's IDCD.
        // pInCat marks this, and pCatMode says which tree the number belongs to, so the fields
        // must be set together.
        preset.pIDCD = Common::GetID1(nodeKey);
        preset.pPath = QStringLiteral("-");
        preset.pCatMode = mode;
        preset.pInCat = true;
    }
    ERR_LINE;
    show(owner, preset);
}

} // namespace CatalogSearch
