// The texts the user edits about a catalogued disk or entry after a scan or in the
// properties dialog, stored in one write of one row.

#include "scan/Scanner.h"

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"
#include "catalog/CatalogFields.h"
#include "core/DriveInfo.h"
#include "platform/JetValues.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"

#include <limits>

namespace {

using Jet::textOrNull;

// A disk number as typed: digits, blanks around them allowed; 0 for none. Checked before
// anything is written, so that a text the field cannot hold stores nothing.
qint32 diskNumberOf(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            RunTimeError::raise(RunTimeError::TypeMismatch);
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok || number > std::numeric_limits<qint32>::max())
        RunTimeError::raise(RunTimeError::Overflow);
    return qint32(number);
}

void updateDisk(qint32 IDCD, const QString& description, const QString& comment, const QString& userDiskName,
                const QString& diskNumber, const QString& diskCase, const QString& diskRoot)
{
    const qint32 number = diskNumberOf(diskNumber);
    Dynaset cd(CatalogDatabase, QStringLiteral("CDs"), QStringLiteral("WHERE IDCD = ?"), {QVariant(IDCD)});
    cd.edit();
    cd.setField(u"Comment", textOrNull(comment));
    cd.setField(u"Description", textOrNull(description));
    cd.setField(u"FolderName", CatalogFields::fitToField(userDiskName.trimmed(), u"CDs", u"FolderName"));
    cd.setField(u"DiskNumber", number);
    cd.setField(u"DiskCase", textOrNull(CatalogFields::fitToField(diskCase, u"CDs", u"DiskCase")));
    if (!diskRoot.isEmpty()) {
        const QString folder = cd.field(u"Drive_Folder").toString();
        const bool isFolder = cd.field(u"IsFolder").toLongLong() != 0;
        const QString rest = Scanner::FolderPart(folder, cd.field(u"DriveRoot").toString(), isFolder);
        // A folder whose path begins with no root it is known by keeps its path: there is
        // no prefix to replace (its folders' paths stay too).
        if (!isFolder || rest.size() < folder.size()) {
            if (DriveInfo::IsNoDriveRoot(diskRoot)) {
                cd.setField(u"Drive_Folder", QString(DriveInfo::NoDriveRoot + rest));
                cd.setField(u"DriveRoot", QVariant());
            } else {
                const QString root = Scanner::NormalizePath(diskRoot);
                cd.setField(u"Drive_Folder", QString(root + rest));
                cd.setField(u"DriveRoot", root);
            }
        }
    }
    cd.update();
    cd.close();
}

void updateEntry(qint32 ID, const QString& description, const QString& comment, const QString& realName,
                 const QString& alias, bool isRenamed)
{
    Dynaset entry(CatalogDatabase, QStringLiteral("Elements"), QStringLiteral("WHERE ID = ?"), {QVariant(ID)});
    entry.edit();
    entry.setField(u"Comment", textOrNull(comment));
    entry.setField(u"Description", textOrNull(description));
    const QString shown = CatalogFields::fitToField(alias, u"Elements", u"ElementName");
    const QString onMedium = CatalogFields::fitToField(realName, u"Elements", u"RealName");
    // Letter case counts: a name that differs only in case is the user's own.
    if (isRenamed && shown != onMedium) {
        entry.setField(u"ElementName", shown);
        entry.setField(u"RealName", textOrNull(onMedium));
        entry.setField(u"IsRenamed", true);
    } else {
        entry.setField(u"ElementName",
                       isRenamed ? shown : CatalogFields::fitToField(realName, u"Elements", u"ElementName"));
        entry.setField(u"RealName", QVariant());
        entry.setField(u"IsRenamed", false);
    }
    entry.update();
    entry.close();
}

} // namespace

namespace Scanner {

void UpdateComment(qint32 pIDCD, const QString& pDescription, const QString& pComment, const QString& pUserDiskName,
                   const QString& pDiskNumber, const QString& pDiskCase, bool IsRoot, const QString& pDiskLetter,
                   const QString& pRealName, const QString& pAlias, bool pIsRenamed)
{
    ErrScope err("Scanner.UpdateComment(pIDCD,pDescription,pComment,pUserDiskName,pDiskNumber,pDiskCase,"
                 "IsRoot,pDiskLetter,pRealName,pAlias,pIsRenamed)",
                 pIDCD, pDescription, pComment, pUserDiskName, pDiskNumber, pDiskCase, IsRoot, pDiskLetter, pRealName,
                 pAlias, pIsRenamed);
    ERR_LINE;
    if (IsRoot)
        updateDisk(pIDCD, pDescription, pComment, pUserDiskName, pDiskNumber, pDiskCase, pDiskLetter);
    else
        updateEntry(pIDCD, pDescription, pComment, pRealName, pAlias, pIsRenamed);
}

} // namespace Scanner
