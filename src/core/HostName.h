#pragma once
// The name of this computer.

#include <QString>

namespace HostName {

// The name the system reports; "" when it reports none.
QString ComputerName();

} // namespace HostName
