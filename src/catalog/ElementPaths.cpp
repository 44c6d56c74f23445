// Where catalogued entries lie on their disks.

#include "catalog/ElementPaths.h"

#include "base/ErrorHandling.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"

#include <QDir>

namespace {

// A name on disk must name one entry of its folder.
bool plainName(const QString& name)
{
    // Without this check the name ".." in folder "/media/a" would be cleaned to "/media", a place
    // outside the entry's folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/') &&
           !name.contains(QChar(0));
}

ElementPaths::ElementPath readPath(const QString& condition, qint32 value)
{
    // Without archive support the query selects a constant 0 and does not name the IsArchive
    // column, so insideArchive comes out false.
    const QString archive = ArchivesSupported ? QStringLiteral("Paths.IsArchive") : QStringLiteral("0");
    // The condition goes into the SQL text and must be a fixed column name, as both callers pass;
    // only the value is bound. The inner join drops an entry whose folder row is missing, which
    // then counts as not found, while the left join keeps an entry without a disk row and leaves
    // its root texts empty.
    Snapshot rs(CatalogDatabase,
                QStringLiteral("SELECT Paths.Path, %1 AS IsArchive, Elements.ElementName, Elements.RealName, "
                               "Elements.IsFolder, CDs.DriveRoot, CDs.SN, CDs.Label "
                               "FROM (Paths INNER JOIN Elements ON Paths.IDPATH = Elements.IDPATH) "
                               "LEFT JOIN CDs ON Paths.IDCD = CDs.IDCD WHERE %2 = ?")
                    .arg(archive, condition),
                {value});
    ElementPaths::ElementPath out;
    if (rs.eof())
        return out;
    const Statement& r = rs.row();
    out.found = true;
    out.insideArchive = !r.columnIsNull(1) && r.columnBool(1);
    out.isFolder = !r.columnIsNull(4) && r.columnBool(4);
    // RealName wins whenever it is not Null, even when it is empty; ElementName serves only for a
    // Null RealName.
    const QString name = r.columnIsNull(3) ? (r.columnIsNull(2) ? QString() : r.columnText(2)) : r.columnText(3);
    const QString folder = r.columnIsNull(0) ? QString() : r.columnText(0);
    // A refused name or an empty folder leaves path empty although found is true, so callers must
    // test path itself. Otherwise cleanPath folds doubled slashes: "/media/a/" and "b.txt" give
    // "/media/a/b.txt".
    if (plainName(name) && !folder.isEmpty())
        out.path = QDir::cleanPath(folder + u'/' + name);
    out.root.root = r.columnIsNull(5) ? QString() : r.columnText(5);
    out.root.serial = r.columnIsNull(6) ? QString() : r.columnText(6);
    out.root.label = r.columnIsNull(7) ? QString() : r.columnText(7);
    return out;
}

} // namespace

namespace ElementPaths {

ElementPath elementPath(qint32 ID)
{
    ErrScope err("ElementPaths.elementPath(ID)", ID);
    ERR_LINE;
    return readPath(QStringLiteral("Elements.ID"), ID);
}

ElementPath elementPathBySelf(qint32 IDPATH)
{
    ErrScope err("ElementPaths.elementPathBySelf(IDPATH)", IDPATH);
    ERR_LINE;
    return readPath(QStringLiteral("Elements.IDPATHSELF"), IDPATH);
}

ElementPath folderPath(qint32 IDPATH)
{
    ErrScope err("ElementPaths.folderPath(IDPATH)", IDPATH);
    ERR_LINE;
    Snapshot rs(CatalogDatabase,
                QStringLiteral("SELECT Paths.Path, CDs.DriveRoot, CDs.SN, CDs.Label FROM Paths LEFT JOIN CDs "
                               "ON Paths.IDCD = CDs.IDCD WHERE Paths.IDPATH = ?"),
                {IDPATH});
    ElementPath out;
    if (rs.eof())
        return out;
    const Statement& r = rs.row();
    out.found = true;
    out.isFolder = true;
    // Passed on as stored, without cleanPath. insideArchive keeps its default false, because this
    // query does not read the archive mark.
    out.path = r.columnIsNull(0) ? QString() : r.columnText(0);
    out.root.root = r.columnIsNull(1) ? QString() : r.columnText(1);
    out.root.serial = r.columnIsNull(2) ? QString() : r.columnText(2);
    out.root.label = r.columnIsNull(3) ? QString() : r.columnText(3);
    return out;
}

QString GetElementPath(qint32 Key, bool& InsideArchive)
{
    ErrScope err("ElementPaths.GetElementPath(Key,InsideArchive)", Key, InsideArchive);
    ERR_LINE;
    const ElementPath p = elementPath(Key);
    if (p.found)
        InsideArchive = p.insideArchive;
    // Empty for a missing entry and for a refused name alike; elementPath tells the two apart
    // through found.
    return p.path;
}

QString GetElementPathByPathSelf(qint32 Key, bool& InsideArchive, bool& IsFolder)
{
    ErrScope err("ElementPaths.GetElementPathByPathSelf(Key,InsideArchive,IsFolder)", Key, InsideArchive, IsFolder);
    ERR_LINE;
    const ElementPath p = elementPathBySelf(Key);
    if (p.found) {
        InsideArchive = p.insideArchive;
        IsFolder = p.isFolder;
    }
    return p.path;
}

QString GetTreePath(qint32 IDPATH)
{
    ErrScope err("ElementPaths.GetTreePath(IDPATH)", IDPATH);
    ERR_LINE;
    return folderPath(IDPATH).path;
}

} // namespace ElementPaths
