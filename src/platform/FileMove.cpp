#include "platform/FileMove.h"

#include "base/ErrorHandling.h"
#include "platform/DbError.h"
#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace FileMove {

void moveFile(const QString& path, const QString& target, const std::function<void()>& placed,
              const std::function<void(int)>& placing)
{
    ErrScope err("FileMove.moveFile(from,target)", path, target);
    // Through a symbolic link the file it names moves; the link, which would lead nowhere
    // then, goes once the file is in its new place.
    const QString from = FileReplace::linkedFile(path);
    if (from != path) {
        ERR_LINE;
        moveFile(from, target, placed, placing);
        ::unlink(QFile::encodeName(path).constData());
        FileReplace::syncFolderOf(path);
        return;
    }
    const QByteArray source = QFile::encodeName(from);
    const QByteArray dest = QFile::encodeName(target);
    // Runs placed while the file is at both paths; when it fails, the file leaves the target.
    const auto announce = [&] {
        if (!placed)
            return;
        try {
            placed();
        } catch (...) {
            ErrorHandling::ErrPreserve();
            ::unlink(dest.constData());
            FileReplace::syncFolderOf(target);
            throw;
        }
    };

    // Within one file system: a second name first (never over a file), then the old one goes,
    // so that the file has a name known to the caller at every moment. The old name can only
    // go from a folder that may be written.
    const bool oldNameCanGo =
        ::faccessat(AT_FDCWD, QFile::encodeName(QFileInfo(from).absolutePath()).constData(), W_OK, AT_EACCESS) == 0;
    if (oldNameCanGo && ::link(source.constData(), dest.constData()) == 0) {
        FileReplace::syncFolderOf(target);
        ERR_LINE;
        announce();
        ::unlink(source.constData());
        FileReplace::syncFolderOf(from);
        return;
    }
    const int linkError = errno;
    if (oldNameCanGo && linkError == EEXIST)
        ErrRaise(DbError::FileExists, QStringLiteral("FileMove"), QStringLiteral("A file exists at ") + target, EEXIST);
    if (linkError != EXDEV || !oldNameCanGo) {
        // A file system without second names, or a refusal: one rename, for the file layer's
        // numbers of a refusal (and the same care on file systems that cannot refuse to
        // replace).
        ERR_LINE;
        FileReplace::moveIntoPlace(from, target, FileReplace::Existing::Keep);
        announce();
        return;
    }
    // Another file system: a complete, synced copy beside the target first, put in place
    // under the target's name only when it is whole.
    ERR_LINE;
    FileReplace::copyIntoPlace(from, target, FileReplace::Existing::Keep, placing);
    ERR_LINE;
    announce();
    ERR_LINE;
    FileReplace::remove(from);
    FileReplace::syncFolderOf(from);
}

} // namespace FileMove
