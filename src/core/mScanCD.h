#pragma once
// Existence tests for files and folders, and the size of the open catalog file. (The rest of
// this module, the scanning engine, lives in src/scan.)

#include <QString>

namespace mScanCD {

// Whether a file or folder (or a symbolic link, followed or not) is found at folderPath. The
// placeholder root of a disk entered by hand ("?:\" and its like) counts as found.
bool FolderExist(const QString& folderPath);
// Whether a file or folder (or a symbolic link) is found at FilePath.
bool FileExist(const QString& FilePath);

} // namespace mScanCD
