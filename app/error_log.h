#pragma once
// The run-time error log "ErrorLog.Htm": one entry is appended for every
// run-time error that ends the system, in whatever folder is current then.

#include <ctime>

#include "runtime_error.h"

namespace error_log {

inline const Text kFileName = "ErrorLog.Htm";

// The one-line account of an error as the error box and the log show it.
Text describe(const RuntimeError& error);

// One entry of the log: the date as dd.mm.yyyy, the time, and the account
// with the characters that HTML reserves escaped.
Text entry(const Text& account, const std::tm& when);

// Appends the entry of this moment to the log, creating the log with its
// heading when there is none; a symbolic link of that name is replaced by a
// fresh log, never written through. A log that cannot be written is passed
// over: the error box is shown all the same.
void append(const Text& account);

}  // namespace error_log
