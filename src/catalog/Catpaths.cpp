#include "catalog/Catpaths.h"

#include "base/ErrorHandling.h"
#include "state/CatalogState.h"

namespace Catpaths {

void StoreCatpaths(const QString& table, const QString& pattern)
{
    // After the root's segment, one name per segment ("ID<id>E"), an empty name for a missing
    // row. A row whose Pedigree has a segment that is not "ID", digits and "E" never reaches
    // its end and keeps its Catpath.
    const QString level = QStringLiteral("substr(rest, 3, instr(rest, 'E') - 3)");
    const QString sql = QStringLiteral("WITH RECURSIVE walk(ID, rest, path) AS ("
                                       "SELECT ID, substr(Pedigree, instr(Pedigree, 'E') + 1), NULL FROM %1 "
                                       "WHERE Pedigree Like ? AND instr(Pedigree, 'E') > 0 "
                                       "UNION ALL "
                                       "SELECT walk.ID, substr(rest, instr(rest, 'E') + 1), "
                                       "IFNULL(path || '/', '') || "
                                       "IFNULL((SELECT Name FROM %1 WHERE ID = CAST(%2 AS INTEGER)), '') "
                                       "FROM walk WHERE instr(rest, 'E') > 3 AND substr(rest, 1, 2) = 'ID' "
                                       "AND %2 NOT GLOB '*[^0-9]*') "
                                       "UPDATE %1 SET Catpath = w.path "
                                       "FROM (SELECT ID, IFNULL(path, '') AS path FROM walk WHERE rest = '') AS w "
                                       "WHERE %1.ID = w.ID")
                            .arg(table, level);
    CatalogDatabase.execute(sql, {pattern});
}

void UpdateCatPathAll()
{
    ErrScope err("Catpaths.UpdateCatPathAll");
    for (const char* table : {"Categories", "Boxes", "Borrows"}) {
        ERR_LINE;
        StoreCatpaths(QString::fromLatin1(table), QStringLiteral("*"));
    }
}

} // namespace Catpaths
