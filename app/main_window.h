#pragma once
// The main window's commands.

#include "tarvik_system.h"

// Ends the system: commits and closes the open table and releases all
// windows, which ends the process with exit code 0.
[[noreturn]] void FENDE(TarvikSystem& system);
