#include "core/mScanCD.h"

#include "core/HuntERR31.h"

#include <QDir>
#include <QFileInfo>

namespace {

// One look at the directory entry: a link counts even when what it points to is gone.
bool entryFound(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo entry(QDir::cleanPath(path));
    return entry.exists() || entry.isSymLink();
}

} // namespace

namespace mScanCD {

bool FolderExist(const QString& folderPath)
{
    ErrScope err("mScanCD.FolderExist(folderPath)", folderPath);
    ERR_LINE;
    if (folderPath.size() == 3 && folderPath.endsWith(QStringLiteral(":\\")))
        return true;
    return entryFound(folderPath);
}

bool FileExist(const QString& FilePath)
{
    ErrScope err("mScanCD.FileExist(FilePath)", FilePath);
    ERR_LINE;
    return entryFound(FilePath);
}

} // namespace mScanCD
