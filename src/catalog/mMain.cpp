#include "catalog/mMain.h"

namespace mMain {

QString commandLinePath(const QStringList& arguments)
{
    QString path = arguments.mid(1).join(u' ');
    path.remove(u'"');
    return path;
}

} // namespace mMain
