#include "core/HostName.h"

#include "base/ErrorHandling.h"

#include <QSysInfo>

namespace HostName {

QString ComputerName()
{
    ErrScope err("HostName.ComputerName");
    ERR_LINE;
    return QSysInfo::machineHostName().left(255);
}

} // namespace HostName
