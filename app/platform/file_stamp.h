#pragma once
// File identity and last-write times, for the copy of the track to its
// target. Names are Windows-1252 text, handed to the operating system in
// UTF-8.

#include "text.h"

namespace platform {

// True when both names reach the same existing file (also through links).
bool sameFile(const Text& first, const Text& second);

// Gives `target` the last-write time of `source`; false when the time cannot
// be read or set.
bool copyLastWriteTime(const Text& source, const Text& target);

}  // namespace platform
