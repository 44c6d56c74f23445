#include "core/FileChecks.h"

#include "base/ErrorHandling.h"
#include "core/DriveInfo.h"
#include "platform/DirectoryListing.h"
#include "platform/FileNames.h"
#include "state/CatalogState.h"

#include <QDir>
#include <QFileInfo>

namespace {

// One look at the directory entry: a link counts even when what it points to is gone.
bool entryFound(const QString& path)
{
    return !path.isEmpty() && FileNames::exists(QDir::cleanPath(path));
}

} // namespace

namespace FileChecks {

bool FolderExist(const QString& folderPath)
{
    ErrScope err("FileChecks.FolderExist(folderPath)", folderPath);
    ERR_LINE;
    if (folderPath.size() == 3 && folderPath.endsWith(QStringLiteral(":\\")))
        return true;
    return entryFound(folderPath);
}

bool FileExist(const QString& FilePath)
{
    ErrScope err("FileChecks.FileExist(FilePath)", FilePath);
    ERR_LINE;
    return entryFound(FilePath);
}

bool DiskIsEmpty(QString& sParentPath)
{
    ErrScope err("FileChecks.DiskIsEmpty(sParentPath)", sParentPath);
    ERR_LINE;
    if (!sParentPath.endsWith(u'/'))
        sParentPath += u'/';
    DirectoryListing listing = DirectoryListing::open(FileNames::encode(sParentPath));
    DirectoryListing::Entry e;
    while (const char* raw = listing.next()) {
        // A folder whose name begins with a dot does not count; any other entry does.
        if (raw[0] != '.')
            return false;
        const bool folder = listing.look(raw, e) ? e.kind == DirectoryListing::Kind::Folder : listing.nextWasFolder();
        if (!folder)
            return false;
    }
    return true;
}

QString GetFileDBSize(bool Full)
{
    ErrScope err("FileChecks.GetFileDBSize(Full)", Full);
    ERR_LINE;
    // One look at the file: the main window's title asks every second.
    const QFileInfo file(CatalogPath);
    return DriveInfo::sizeText(file.isFile() ? double(file.size()) : 0, Full);
}

} // namespace FileChecks
