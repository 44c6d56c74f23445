#include "scan/ScanDialogs.h"
