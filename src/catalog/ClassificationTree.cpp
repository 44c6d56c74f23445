/*
 * Maps a tree mode to the texts that belong to that tree, and builds the Like patterns that select
 * subtrees and drive types. Nothing is stored between calls, so they can come in any order. The
 * switches name two modes and let the default branch serve contacts, so an unknown mode number is
 * handled as contacts.
 */
#include "catalog/ClassificationTree.h"

#include "base/InterfaceTexts.h"
#include "catalog/CatalogMaintenance.h"

namespace ClassificationTree {

QString table(qint16 mode)
{
    switch (mode) {
    case CatalogMaintenance::CategoryTree:
        return QStringLiteral("Categories");
    case CatalogMaintenance::LocationTree:
        return QStringLiteral("Boxes");
    default:
        return QStringLiteral("Borrows");
    }
}

QString linkColumn(qint16 mode)
{
    switch (mode) {
    case CatalogMaintenance::CategoryTree:
        return QStringLiteral("IDC");
    case CatalogMaintenance::LocationTree:
        return QStringLiteral("IDX");
    default:
        return QStringLiteral("IDB");
    }
}

QString segment(const QString& key)
{
    return key + u'E';
}

QString subtreePattern(const QString& segment)
{
    // Needs the closed segment, not the bare key: "ID5E" gives "*ID5E*", while "ID5" would give
    // "*ID5*" and also match "ID51E".
    return u'*' + segment + u'*';
}

QString defaultName(qint16 mode)
{
    switch (mode) {
    case CatalogMaintenance::CategoryTree:
        return lngNewCategory;
    case CatalogMaintenance::LocationTree:
        return lngNewLocation;
    default:
        return lngNewContact;
    }
}

QString image(qint16 mode, bool isRoot)
{
    switch (mode) {
    case CatalogMaintenance::CategoryTree:
        return isRoot ? QStringLiteral("CATS") : QStringLiteral("CAT");
    case CatalogMaintenance::LocationTree:
        return isRoot ? QStringLiteral("BOXS") : QStringLiteral("BOX");
    default:
        return isRoot ? QStringLiteral("BORS") : QStringLiteral("BOR");
    }
}

QString selectedImage(qint16 mode, bool isRoot)
{
    switch (mode) {
    case CatalogMaintenance::CategoryTree:
        return isRoot ? QStringLiteral("CATSSEL") : QStringLiteral("CATSEL");
    case CatalogMaintenance::LocationTree:
        return isRoot ? QStringLiteral("BOXSSEL") : QStringLiteral("BOXSEL");
    default:
        return image(mode, isRoot);
    }
}

QString diskKindSql()
{
    // A Null IsFolder does not meet the condition and falls to ELSE, so such a disk shows its
    // drive type.
    return QStringLiteral("(CASE WHEN CDs.IsFolder <> 0 THEN 'FOLDER' ELSE CDs.DriveType END)");
}

QString driveTypePattern(const QString& dtype)
{
    // The comparison is case-sensitive: "all" would be taken as a drive type.
    if (dtype.isEmpty() || dtype == QLatin1String("ALL"))
        return QStringLiteral("*");
    return dtype;
}

} // namespace ClassificationTree
