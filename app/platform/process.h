#pragma once
// Starting another program as a process of its own and waiting for it. No
// shell ever sees the program or its arguments: they are handed to the
// operating system one by one.

#include <optional>
#include <string>
#include <vector>

#include "text.h"

namespace platform {

// Strings in the operating system's own encoding (UTF-8), as the
// environment and directory listings give them.
using OsStrings = std::vector<std::string>;

// This process's environment, as "NAME=value" entries.
OsStrings environment();

// True when the path names a plain file that this process may execute.
bool isExecutable(const std::string& osPath);

// Starts the program (a path) with these arguments and that environment, in
// the current folder, with this process's console, and waits without a time
// limit until it has ended. Its exit status (128 + the signal's number when
// a signal ended it); nothing when it could not be started.
std::optional<int> runAndWait(const std::string& osProgram, const OsStrings& osArguments,
                              const OsStrings& osEnvironment);

// The same for Windows-1252 arguments, with this process's own environment;
// the program's path is the operating system's own. The conversion step runs its batch through it
// and takes both a start that failed and an exit status other than 0 as a
// failed converter call.
std::optional<int> runProgramAndWait(const std::string& osProgram,
                                     const std::vector<Text>& arguments);

}  // namespace platform
