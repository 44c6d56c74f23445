#pragma once
// The main window's commands by name: CommandId and cmd(). The table of their numbers is
// state/CommandNumbers.h, low enough for every room that names a command.

#include "state/CommandNumbers.h"
