/*
 * Turns node and row keys into catalog values, one query per call. Most functions first parse the
 * key and then pass the number as a bound value to single(), whose null QVariant for a missing row
 * converts to 0 or "". GetKeyInLV1 queries for itself because a Null is an answer there, and the
 * two element path functions leave the work to ElementPaths.
 */
#include "browse/KeyLookups.h"

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"
#include "catalog/ElementPaths.h"
#include "core/Common.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"

namespace {

// The decimal text of an ID that the path lookups take; anything else is a type mismatch.
qint32 decimalId(const QString& Key)
{
    // Blanks around the number are accepted: " 42 " gives 42, while "ID42", an empty text or a
    // number beyond 32 bits raises.
    bool ok = false;
    const qint32 id = Key.trimmed().toInt(&ok);
    if (!ok)
        RunTimeError::raise(RunTimeError::TypeMismatch);
    return id;
}

// The first column of the one row of sql, or a null QVariant when there is none; a Null in a
// field that gives the result is an error.
QVariant single(const QString& sql, qint32 id)
{
    Snapshot rs(CatalogDatabase, sql, {id});
    if (rs.eof())
        return {};
    const QVariant v = rs.field(0);
    // A Null field must not pass as a missing row: both would convert to 0 or "" in the callers.
    if (v.isNull())
        RunTimeError::raise(RunTimeError::TypeMismatch, QStringLiteral("Null"));
    return v;
}

} // namespace

namespace KeyLookups {

using namespace Common;

QString GetKeyInLV1(qint32 pID, bool& pIsFile)
{
    ErrScope err("KeyLookups.GetKeyInLV1(pID,pIsFile)", pID, pIsFile);
    ERR_LINE;
    Snapshot rs(CatalogDatabase, QStringLiteral("SELECT ID, IDPATHSELF FROM Elements WHERE ID = ?"), {pID});
    if (rs.eof())
        return {};
    const QVariant self = rs.field(1);
    // Null in IDPATHSELF marks a plain file, so element 7 gives "ID7P0"; with 12 in the field it
    // gives "ID7P12".
    if (self.isNull()) {
        pIsFile = true;
        return FileKey(pID, 0);
    }
    return FileKey(pID, self.toInt());
}

qint32 GetIDTree(const QString& Key)
{
    ErrScope err("KeyLookups.GetIDTree(Key)", Key);
    ERR_LINE;
    const qint32 folder = GetID1(Key);
    ERR_LINE;
    return single(QStringLiteral("SELECT ID FROM Elements WHERE IDPATHSELF = ?"), folder).toInt();
}

qint32 GetIDTreeRoot(const QString& Key)
{
    ErrScope err("KeyLookups.GetIDTreeRoot(Key)", Key);
    ERR_LINE;
    const qint32 folder = GetID1(Key);
    ERR_LINE;
    return single(QStringLiteral("SELECT IDCD FROM Paths WHERE IDPATH = ?"), folder).toInt();
}

QString GetTreePath(const QString& Key)
{
    ErrScope err("KeyLookups.GetTreePath(Key)", Key);
    ERR_LINE;
    const qint32 folder = GetID1(Key);
    ERR_LINE;
    return single(QStringLiteral("SELECT Path FROM Paths WHERE IDPATH = ?"), folder).toString();
}

QString GetDiskPath(const QString& Key)
{
    ErrScope err("KeyLookups.GetDiskPath(Key)", Key);
    ERR_LINE;
    const qint32 disk = GetID1(Key);
    ERR_LINE;
    return single(QStringLiteral("SELECT Drive_Folder FROM CDs WHERE IDCD = ?"), disk).toString();
}

qint32 GetCDIDbyElementID(const QString& Key)
{
    ErrScope err("KeyLookups.GetCDIDbyElementID(Key)", Key);
    ERR_LINE;
    const qint32 id = GetID1(Key);
    ERR_LINE;
    // Elements holds no disk number in this query; it is reached through the folder that contains
    // the element.
    return single(QStringLiteral("SELECT Paths.IDCD FROM Paths INNER JOIN Elements ON Paths.IDPATH = "
                                 "Elements.IDPATH WHERE Elements.ID = ?"),
                  id)
        .toInt();
}

QString GetElementPath(const QString& Key, bool& InsideArchive)
{
    ErrScope err("KeyLookups.GetElementPath(Key,InsideArchive)", Key, InsideArchive);
    ERR_LINE;
    const ElementPaths::ElementPath p = ElementPaths::elementPath(decimalId(Key));
    // Without a match the caller's InsideArchive keeps its value, so callers should set it
    // beforehand.
    if (p.found)
        InsideArchive = p.insideArchive;
    return p.path;
}

QString GetElementPathByPathSelf(const QString& Key, bool& InsideArchive, bool& IsFolder)
{
    ErrScope err("KeyLookups.GetElementPathByPathSelf(Key,InsideArchive,IsFolder)", Key, InsideArchive, IsFolder);
    ERR_LINE;
    const ElementPaths::ElementPath p = ElementPaths::elementPathBySelf(decimalId(Key));
    // Both output arguments change together or not at all.
    if (p.found) {
        InsideArchive = p.insideArchive;
        IsFolder = p.isFolder;
    }
    return p.path;
}

} // namespace KeyLookups
