#pragma once
// The name of this computer.

#include <QString>

namespace mComputerName {

// The name the system reports; "" when it reports none.
QString ComputerName();

} // namespace mComputerName
