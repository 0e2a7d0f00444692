#pragma once
// Single instance: one running copy per program file.

#include "text.h"

namespace platform {

// The lock's name for a program file: its full path with every folder
// separator ("/" or "\") replaced by "_".
Text instanceLockName(const Text& programPath);

// Takes the lock of this program file for the life of the process. False
// when another living process holds it already. The lock is an abstract
// UNIX socket address, which the kernel frees when its holder dies.
bool claimSingleInstance(const Text& programPath);

}  // namespace platform
