/*
 * Maps a tree mode to the fixed names that go with it: its table, the CDs column linking a disk to
 * it, the name of a new node and its pictures. Modes other than category and location are treated
 * as the contact tree. The other functions build the text fragments that select a subtree or a
 * drive type in queries.
 */
#include "trees/ClassificationTree.h"

#include "catalog/mAccess.h"
#include "core/InterfaceTexts.h"

namespace ClassificationTree {

QString table(qint16 mode)
{
    switch (mode) {
    case mAccess::CategoryTree:
        return QStringLiteral("Categories");
    case mAccess::LocationTree:
        return QStringLiteral("Boxes");
    default:
        return QStringLiteral("Borrows");
    }
}

QString linkColumn(qint16 mode)
{
    switch (mode) {
    case mAccess::CategoryTree:
        return QStringLiteral("IDC");
    case mAccess::LocationTree:
        return QStringLiteral("IDX");
    default:
        return QStringLiteral("IDB");
    }
}

QString segment(const QString& key)
{
    // The closing E ends the number: "ID7E" does not occur in "ID70E", while a bare "ID7" would.
    return key + u'E';
}

QString subtreePattern(const QString& segment)
{
    return u'*' + segment + u'*';
}

QString defaultName(qint16 mode)
{
    switch (mode) {
    case mAccess::CategoryTree:
        return lngNewCategory;
    case mAccess::LocationTree:
        return lngNewLocation;
    default:
        return lngNewContact;
    }
}

QString image(qint16 mode, bool isRoot)
{
    switch (mode) {
    case mAccess::CategoryTree:
        return isRoot ? QStringLiteral("CATS") : QStringLiteral("CAT");
    case mAccess::LocationTree:
        return isRoot ? QStringLiteral("BOXS") : QStringLiteral("BOX");
    default:
        return isRoot ? QStringLiteral("BORS") : QStringLiteral("BOR");
    }
}

QString selectedImage(qint16 mode, bool isRoot)
{
    switch (mode) {
    case mAccess::CategoryTree:
        return isRoot ? QStringLiteral("CATSSEL") : QStringLiteral("CATSEL");
    case mAccess::LocationTree:
        return isRoot ? QStringLiteral("BOXSSEL") : QStringLiteral("BOXSEL");
    default:
        return image(mode, isRoot);
    }
}

QString diskKindSql()
{
    // A folder entry counts as 'FOLDER' whatever its DriveType holds.
    return QStringLiteral("(CASE WHEN CDs.IsFolder <> 0 THEN 'FOLDER' ELSE CDs.DriveType END)");
}

QString driveTypePattern(const QString& dtype)
{
    // An unset filter counts as "ALL"; DiskMigration tests for "*" to leave the condition out.
    if (dtype.isEmpty() || dtype == QLatin1String("ALL"))
        return QStringLiteral("*");
    return dtype;
}

} // namespace ClassificationTree
