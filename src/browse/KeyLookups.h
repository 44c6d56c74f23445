#pragma once
// The lookups of module Common that turn the keys of folder-tree nodes and list rows into
// catalog rows and real paths: one query each on the open catalog, reading one row. A key
// whose row is missing is no error: the result is "" or 0 and an output argument keeps its
// value. A key the parser cannot read raises (GetID1). Numbers are bound, never put into the
// SQL text. User-interface thread.

#include <QString>
#include <QtGlobal>

namespace KeyLookups {

// The FileKey of the element's file-list row ("ID7P0" for a plain file, which sets pIsFile
// True; "ID7P12" for a folder or an archive, pIsFile untouched); "" when there is none.
QString GetKeyInLV1(qint32 pID, bool& pIsFile);
// The Elements.ID of the entry whose own folder is the node's (FolderNodeKey); 0 for the
// root of a tree, which stands for the disk.
qint32 GetIDTree(const QString& Key);
// The IDCD of the disk that owns the node's folder (any node, the root included).
qint32 GetIDTreeRoot(const QString& Key);
// The folder's stored path (Paths.Path, ending in the separator). It goes into SQL only as
// a bound value: a folder's name may hold quotes or the pattern characters of Like.
QString GetTreePath(const QString& Key);
// The Drive_Folder of the disk of a disk key ("ID5" of the disk lists, "CD5" of the search
// list).
QString GetDiskPath(const QString& Key);
// The IDCD of the disk that holds the element of a search row's key ("ID42").
qint32 GetCDIDbyElementID(const QString& Key);
// The real path of the entry (decimal text of its Elements.ID): its folder's path and its
// name on the medium (RealName when it has a catalog name); InsideArchive tells whether it
// lies inside a scanned archive (then the path is no path on the medium). A name that is no
// plain name gives "" (see ElementPaths::elementPath).
QString GetElementPath(const QString& Key, bool& InsideArchive);
// The same for the entry whose own folder row is Key (decimal IDPATHSELF), with IsFolder; ""
// for a disk's root folder, which belongs to no entry.
QString GetElementPathByPathSelf(const QString& Key, bool& InsideArchive, bool& IsFolder);

} // namespace KeyLookups
