#pragma once
// Putting a complete file in the place of another so that a failure or a crash leaves either
// the old file or the new one at the path, never a half-written one and never none: the new
// file is written and synced under a name of its own in the target's folder, then renamed,
// and the folder is synced so that the new name survives a crash. Failures are raised through
// the error contract with the numbers of DbError.h (access denied, not enough space, ...).
// A target that is a symbolic link keeps its link: the new file takes the place of the file
// the link names (a copy is written beside that file when it lies on another file system).

#include <QByteArray>
#include <QString>

#include <functional>

namespace FileReplace {

// Syncs the folder of path, so that a name given or taken there survives a crash. A file
// system that cannot sync a folder loses nothing it had not promised: nothing is reported.
void syncFolderOf(const QString& path);

// What happens to a file that exists at the target.
enum class Existing {
    // It is replaced in one step.
    Replace,
    // It is never replaced, also not one that appeared meanwhile: FileExists is raised.
    Keep,
};

// Gives the complete file from (in the same folder as target) the name target.
void moveIntoPlace(const QString& from, const QString& target, Existing existing);

// Copies the file source to target: the copy is written and synced as a work file of the
// kind WorkFiles::Copy in target's folder (WorkFile) and then put in place as moveIntoPlace
// does. A failure leaves target as it was and no partial copy behind; a crash or a kill
// leaves at most the work file, which its record finds. The copy keeps the permission bits of
// source. placing, when given, runs with the descriptor of the complete, synced copy just
// before it takes the target's name (to record which file it is).
void copyIntoPlace(const QString& source, const QString& target, Existing existing,
                   const std::function<void(int)>& placing = {});
// The same from the whole file that the open descriptor source reads (of the file at
// sourcePath), which is neither moved nor closed: a file locked by this process is copied
// without giving its lock up (POSIX drops it when any descriptor of the file closes).
void copyIntoPlace(int source, const QString& sourcePath, const QString& target, Existing existing,
                   const std::function<void(int)>& placing = {});

// Removes the file at path; a missing file is no error.
void remove(const QString& path);

// Whether anything exists at path (a dangling symbolic link counts).
bool exists(const QString& path);

// The path of the file that path names: a symbolic link (also a chain of them) followed to
// the path it leads to, which need not exist; any other path is its own answer.
QString linkedFile(const QString& path);

} // namespace FileReplace
