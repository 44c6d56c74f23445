#pragma once
// Existence tests for files and folders, whether a disk holds anything, and the size of the open catalog file.

#include <QString>

namespace FileChecks {

// Whether a file or folder (or a symbolic link, followed or not) is found at folderPath. The
// placeholder root of a disk entered by hand ("?:\" and its like) counts as found.
bool FolderExist(const QString& folderPath);
// Whether a file or folder (or a symbolic link) is found at FilePath.
bool FileExist(const QString& FilePath);

// Whether the drive or folder holds nothing to scan: no file and no folder whose name does
// not begin with "." (masks are not applied). A path that cannot be listed is empty.
// sParentPath is left closed by "/".
bool DiskIsEmpty(QString& sParentPath);

// The size of the open catalog file (CatalogPath) as display text: "999 bytes", "1.50 KB",
// with Full "1.50 KB (1,536 bytes)". A file that cannot be found counts as 0 bytes.
QString GetFileDBSize(bool Full);

} // namespace FileChecks
