#include "catalog/CatalogPaths.h"

namespace CatalogPaths {

QString sameFolder(const QString& field)
{
    return field + QStringLiteral(" = ? COLLATE BINARY");
}

QString inFolder(const QString& field)
{
    // instr compares bytes and finds the folder's path at the start of field; a prefix of
    // substr and length would count characters, which a caller could easily count otherwise
    // (QString counts UTF-16 units).
    return QStringLiteral("instr(") + field + QStringLiteral(", ?) = 1");
}

QString sameFolders(const QString& field, const QString& other)
{
    return field + QStringLiteral(" = ") + other + QStringLiteral(" COLLATE BINARY");
}

} // namespace CatalogPaths
