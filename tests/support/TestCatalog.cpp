#include "support/TestCatalog.h"

#include "catalog/CatalogSchema.h"
#include "platform/Workspace.h"

#include <QFile>

namespace TestCatalog {

Database create(const QString& path)
{
    Database db = Database::create(path);
    Workspace ws(db);
    Transaction t(ws);
    CatalogSchema::createAll(db);
    t.commit();
    return db;
}

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace TestCatalog
