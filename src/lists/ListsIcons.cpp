// The icons and type names of entries: the procedures of Lists over FileIconCache.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/Common.h"
#include "lists/FileIconCache.h"
#include "lists/Lists.h"

#include <QMimeDatabase>

namespace Lists {

// IndImage goes both ways: a negative value on entry asks for the type name alone and comes back
// unchanged, any other is replaced by the icon's index. Only an IsFolder above 0 takes the folder
// branch.
void GetFileIconType(const QString& ElementName, qint32 IsFolder, qint32& IndImage, QString& sTypeName)
{
    ErrScope err("Lists.GetFileIconType(ElementName,IsFolder,IndImage,sTypeName)", ElementName, IsFolder, IndImage,
                 sTypeName);
    FileIconCache& cache = FileIconCache::instance();
    if (IsFolder > 0) {
        sTypeName = lngFileFolder;
        if (IndImage >= 0) {
            QString name = QStringLiteral("folder.");
            ERR_LINE;
            IndImage = AddGetIconToImageList(name);
        }
        return;
    }
    ERR_LINE;
    QString extension = Common::Spliting(ElementName, QStringLiteral("."));
    ERR_LINE;
    // The type name is read first because AddGetIconToImageList puts a dot in front of the very
    // string it is given: "txt" would be ".txt" afterwards.
    sTypeName = cache.typeName(extension);
    if (IndImage < 0)
        return;
    ERR_LINE;
    IndImage = AddGetIconToImageList(extension);
}

qint32 AddGetIconToImageList(QString& FName)
{
    ErrScope err("Lists.AddGetIconToImageList(FName)", FName);
    FName.prepend(u'.');
    ERR_LINE;
    return FileIconCache::instance().indexOf(FName);
}

QString GetFileTypeName(const QString& sFile)
{
    ErrScope err("Lists.GetFileTypeName(sFile)", sFile);
    static const QMimeDatabase db;
    ERR_LINE;
    // MatchExtension goes by the name alone, so the file need not exist; a name of no known type
    // gives an empty string.
    const QMimeType mime = db.mimeTypeForFile(sFile, QMimeDatabase::MatchExtension);
    return mime.isDefault() ? QString() : mime.comment();
}

} // namespace Lists
