#pragma once
// The end of the system, which the menu entry "Programm Ende" and the
// failures that end a conversion call alike.

#include "tarvik_system.h"

// Commits and closes the open table and releases all windows, which ends
// the process with exit code 0.
[[noreturn]] void FENDE(TarvikSystem& system);
