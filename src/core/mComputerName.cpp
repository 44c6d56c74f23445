#include "core/mComputerName.h"

#include "core/HuntERR31.h"

#include <QSysInfo>

namespace mComputerName {

QString ComputerName()
{
    ErrScope err("mComputerName.ComputerName");
    ERR_LINE;
    return QSysInfo::machineHostName().left(255);
}

} // namespace mComputerName
