#pragma once
// The folder-tree procedure of module Trees that renames a catalogued entry. (Where an entry
// lies on its disk is catalog/ElementPaths.h; the classification trees' procedures of the
// module live in trees/Trees.h.) User-interface thread, on the program's open catalog.

#include <QString>
#include <QtGlobal>

namespace DiskFolders {

// Gives the entry ID the catalog name N, in one transaction; the name on the medium is never
// touched. The first rename keeps the name found on the medium in RealName; later renames
// change only ElementName; N equal to RealName (exactly, case included) ends the rename
// (RealName Null, IsRenamed False); N equal to the name of an entry not renamed changes
// nothing. Any text is stored, the empty one included. False when no entry has that ID; a
// failure (a name the catalog refuses) raises and leaves the entry as it was.
bool RenameElement(qint32 ID, const QString& N);

} // namespace DiskFolders
