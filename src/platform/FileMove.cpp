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

void moveFile(const QString& from, const QString& target)
{
    ErrScope err("FileMove.moveFile(from,target)", from, target);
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
