#pragma once
// Existence tests for files and folders, and the size of the open catalog file.

#include <QString>

namespace FileChecks {

// Whether a file or folder (or a symbolic link, followed or not) is found at folderPath. The
// placeholder root of a disk entered by hand ("?:\" and its like) counts as found.
bool FolderExist(const QString& folderPath);
// Whether a file or folder (or a symbolic link) is found at FilePath.
bool FileExist(const QString& FilePath);

// The size of the open catalog file (CatalogPath) as display text: "999 bytes", "1.50 KB",
// with Full "1.50 KB (1,536 bytes)". A file that cannot be found counts as 0 bytes.
QString GetFileDBSize(bool Full);

} // namespace FileChecks
