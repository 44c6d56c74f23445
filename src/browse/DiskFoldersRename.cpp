// Catalog names of entries: the name shown everywhere, beside the name found on the medium.

#include "browse/DiskFolders.h"

#include "base/ErrorHandling.h"
#include "platform/Recordset.h"
#include "platform/Workspace.h"
#include "state/CatalogState.h"

namespace DiskFolders {

// Reads the stored state, then takes one of three paths. Renaming "a.txt" to "b.txt" stores
// "b.txt" with RealName "a.txt"; going on to "c.txt" changes ElementName alone; going back to
// "a.txt" sets RealName to Null and IsRenamed to false.
bool RenameElement(qint32 ID, const QString& N)
{
    ErrScope err("DiskFolders.RenameElement(ID,N)", ID, N);
    ERR_LINE;
    Transaction t(CatalogWorkspace);
    Snapshot rs(CatalogDatabase, QStringLiteral("SELECT ElementName, RealName, IsRenamed FROM Elements WHERE ID = ?"),
                {ID});
    if (rs.eof())
        return false;
    const Statement& r = rs.row();
    const QString current = r.columnIsNull(0) ? QString() : r.columnText(0);
    const bool renamed = !r.columnIsNull(2) && r.columnBool(2);
    // An invalid QVariant keeps Null apart from an empty name, so an entry whose real name is
    // empty can still be renamed back to it. A renamed entry with Null here takes the last branch.
    const QVariant realName = r.columnIsNull(1) ? QVariant() : QVariant(r.columnText(1));
    rs.close();
    ERR_LINE;
    if (!renamed) {
        // The exact comparison: a change of case alone is a rename.
        if (N.compare(current, Qt::CaseSensitive) != 0)
            CatalogDatabase.execute(
                QStringLiteral("UPDATE Elements SET ElementName = ?, RealName = ?, IsRenamed = ? WHERE ID = ?"),
                {N, current, true, ID});
    } else if (realName.isValid() && N.compare(realName.toString(), Qt::CaseSensitive) == 0) {
        CatalogDatabase.execute(
            QStringLiteral("UPDATE Elements SET ElementName = ?, RealName = ?, IsRenamed = ? WHERE ID = ?"),
            {N, QVariant(), false, ID});
    } else {
        CatalogDatabase.execute(QStringLiteral("UPDATE Elements SET ElementName = ? WHERE ID = ?"), {N, ID});
    }
    ERR_LINE;
    t.commit();
    return true;
}

} // namespace DiskFolders
