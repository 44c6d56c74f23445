#pragma once
// Moving a file to another path, also to another file system, without ever replacing a file
// at the target: within one file system it is renamed in one step; across file systems it is
// copied and synced beside the target, renamed into place, and only then removed at its old
// path. A failure leaves the file at its old path, whole, and nothing at the target. Errors
// are raised with the numbers of DbError.h (FileExists when the target exists). A path that is a
// symbolic link moves the file the link names, and the link goes once the file has moved.

#include <QString>

namespace FileMove {

void moveFile(const QString& from, const QString& target);

} // namespace FileMove
