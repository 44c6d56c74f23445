#pragma once
// Where a catalogued entry lies on its disk: the real path of an entry or a folder, read from
// the catalog's folders and entries. User-interface thread, on the program's open catalog.

#include "core/DriveInfo.h"

#include <QString>
#include <QtGlobal>

namespace ElementPaths {

// Where a catalogued entry lies: the real path (its folder's stored path followed by its name
// on disk), whether it lies inside a scanned archive (then it has no real path to open),
// whether it is a folder, and the volume its disk was scanned from.
struct ElementPath {
    bool found = false;
    QString path;
    bool insideArchive = false;
    bool isFolder = false;
    DriveInfo::StoredRoot root;
};

// The entry with that Elements.ID; not found when there is none. A name on disk that is not
// one plain name (a "/", a NUL character, "." or "..") gives no path: a catalog cannot make a
// command open anything but the entry it shows.
ElementPath elementPath(qint32 ID);
// The entry whose own folder (IDPATHSELF) is IDPATH: a folder, or an archive scanned as one.
ElementPath elementPathBySelf(qint32 IDPATH);

// The folder IDPATH itself: its stored path (Paths.Path) and its disk's volume.
ElementPath folderPath(qint32 IDPATH);

// The real path of the entry ID; the empty text when there is none. InsideArchive is set
// only when the entry is found.
QString GetElementPath(qint32 Key, bool& InsideArchive);
// The same for the entry whose own folder is Key, with IsFolder.
QString GetElementPathByPathSelf(qint32 Key, bool& InsideArchive, bool& IsFolder);
// The stored path of the folder IDPATH (Paths.Path); the empty text when there is none.
QString GetTreePath(qint32 IDPATH);

} // namespace ElementPaths
