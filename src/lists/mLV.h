#pragma once
// The list procedures of module mLV: icons and type names of catalogued entries. The tree
// procedures of the module (Catpath upkeep, moving subtrees) live in trees/mLV.h.
// Everything runs on the user-interface thread.

#include <QString>
#include <QtGlobal>

namespace mLV {

// Advanced category mode: the node selected in the main window's tree lists the disks of its
// whole subtree, and the icons of its subtree are marked. In normal mode (False) it lists the
// disks filed directly under it, after one group row per child node. Written by the switch
// between the two modes; False until a catalog is opened.
inline bool SubtreeMode = false;

// --- icons and type names of entries (FileIconCache) ---

// The type name of an entry and, unless IndImage is negative on entry, the index of its
// picture in FileIconCache. A folder (IsFolder > 0) is lngFileFolder with the folder picture
// (index 1), its name unused. Anything else is typed by the extension of ElementName, the
// part after its last point ("" when it has none): FileIconCache::typeName of it, and the
// picture of the key "." followed by that extension with its point. Callers pass "w.cda"
// for an audio track, so that every track has the picture and type of ".cda".
void GetFileIconType(const QString& ElementName, qint32 IsFolder, qint32& IndImage, QString& sTypeName);
// The index of the picture of the key "." followed by FName, added when it is new; FName
// becomes the key.
qint32 AddGetIconToImageList(QString& FName);
// The desktop's type name of the files named like sFile (by its extension only); the empty
// text when the desktop knows none.
QString GetFileTypeName(const QString& sFile);

} // namespace mLV
