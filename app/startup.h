#pragma once
// The start-up: everything from the start of the process until the main
// window is built.

#include "tarvik_system.h"

// Gives the run settings their start values, forms the working folder,
// claims the single instance of this program file and reads "Tarvik.ini"
// when there is one. False when another copy of the same program file is
// running: the caller then ends at once with exit code 0, and nothing has
// been read or written. `osProgramFile` is the program file's path as the
// operating system names it.
bool startUp(TarvikSystem& system, const std::string& osProgramFile);
