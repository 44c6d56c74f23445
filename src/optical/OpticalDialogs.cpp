#include "optical/OpticalDialogs.h"

namespace {

} // namespace
