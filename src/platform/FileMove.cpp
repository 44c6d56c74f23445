#include "platform/FileMove.h"

#include "core/HuntERR31.h"
#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Syncs the folder of path, so that a name given or taken there survives a crash.
void syncFolderOf(const QString& path)
{
    const int fd =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

namespace FileMove {

void moveFile(const QString& path, const QString& target)
{
    ErrScope err("FileMove.moveFile(from,target)", path, target);
    // Through a symbolic link the file it names moves; the link, which would lead nowhere
    // then, goes once the file is in its new place.
    const QString from = FileReplace::linkedFile(path);
    if (from != path) {
        ERR_LINE;
        moveFile(from, target);
        ::unlink(QFile::encodeName(path).constData());
        syncFolderOf(path);
        return;
    }
    const QByteArray source = QFile::encodeName(from);
    const QByteArray dest = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, dest.constData(), RENAME_NOREPLACE) == 0) {
        syncFolderOf(target);
        syncFolderOf(from);
        return;
    }
    if (errno != EXDEV) {
        // The same move again, for its refusal with the file layer's numbers (and the same
        // care on file systems that cannot refuse to replace).
        ERR_LINE;
        FileReplace::moveIntoPlace(from, target, FileReplace::Existing::Keep);
        return;
    }
    // Another file system: a complete, synced copy beside the target first, put in place
    // under the target's name only when it is whole.
    ERR_LINE;
    FileReplace::copyIntoPlace(from, target, FileReplace::Existing::Keep);
    ERR_LINE;
    FileReplace::remove(from);
    syncFolderOf(from);
}

} // namespace FileMove
