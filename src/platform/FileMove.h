#pragma once
// Moving a file to another path, also to another file system, without ever replacing a file
// at the target: within one file system it gets its new name as a second name and then loses
// the old one (one rename where the file system has no second names); across file systems it
// is copied and synced beside the target, renamed into place, and only then removed at its old
// path. A failure leaves the file at its old path, whole, and nothing at the target. Errors
// are raised with the numbers of DbError.h (FileExists when the target exists). A path that is a
// symbolic link moves the file the link names, and the link goes once the file has moved.

#include "platform/FileMarks.h"

#include <QString>

#include <functional>
#include <optional>

struct stat;

namespace FileMove {

// placed, when given, runs once the whole file is at target while it is still at from (on a
// file system without second names: just after the rename), the moment to make the new path
// known, so that a kill at any moment leaves a path that names the file. When placed fails,
// the file leaves target again and the failure is passed on. placing, when given, runs with
// the descriptor of a copy made for another file system just before the copy takes the name
// target (FileReplace::copyIntoPlace). held, when given, is an open descriptor of the file
// that the caller keeps open until the move has ended: a copy reads the file through it, so
// that a lock the caller holds on the file stays (FileHold).
void moveFile(const QString& from, const QString& target, const std::function<void()>& placed = {},
              const std::function<void(int)>& placing = {}, int held = -1);

// Which file st describes: "<device>:<inode>".
QString identity(const struct stat& st);
// Which file st describes and how it is: its identity, its size and the moments of the last
// change of its content and of the file at all; the same text later means the very same
// file, unchanged.
QString state(const struct stat& st);
// The state of the file that path leads to (through symbolic links); empty when there is none.
QString stateOf(const QString& path);
// Whether the files at a and b hold the same bytes; false when either cannot be read.
bool sameContent(const QString& a, const QString& b);

// The random bytes with which the program marks the file it moves, and the copy that it makes
// for another file system, while the move is under way: the extended attribute
// "user.tarnwick.move" of the file, which the record of the move holds too. A second name or a
// copy that a killed move left behind is proved the move's by it; a hard link, a copy or any
// other file of the user's at a recorded path does not carry it.
using Mark = FileMarks::Mark;
inline Mark newMark()
{
    return FileMarks::newMark();
}
// The mark as the record keeps it (hexadecimal, lower-case), and back; nothing for a text that
// is no mark.
QString markText(const Mark& mark);
std::optional<Mark> markOf(const QString& text);
// Gives the file open at fd the mark; false when the file system or the file's permissions
// refuse it (the move then runs unmarked: what a kill leaves stays, and the next start tells of it).
bool setMark(int fd, const Mark& mark);
// The same for the file at path, also through a symbolic link (the file that a move of the
// link moves). Not for a held file (FileHold): the descriptor it opens and closes again would
// drop the hold's lock.
bool setMark(const QString& path, const Mark& mark);
// Whether path names a regular file of this user (not a symbolic link) that carries mark.
bool carriesMark(const QString& path, const Mark& mark);
// Removes mark from the regular file at path (not through a symbolic link) when it carries it.
void removeMark(const QString& path, const Mark& mark);

} // namespace FileMove
