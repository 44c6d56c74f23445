#include "state/MainFormDisks.h"
