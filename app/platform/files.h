#pragma once
// File calls of the POSIX platform. Names are Windows-1252 text; they are
// handed to the operating system in UTF-8. A name without a folder lies in
// the current folder.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "text.h"

namespace platform {

// The file test: true only for a plain file. A folder, a hidden file (its
// name begins with "."), and an empty or blank name count as absent.
bool isPlainFile(const Text& name);

// Size in bytes of a plain, not hidden file; -1 when there is none.
std::int64_t fileSize(const Text& name);

// Every byte of the file; nothing when it cannot be read.
std::optional<Text> readWholeFile(const Text& name);

// Creates or empties the file and writes exactly these bytes; false when
// the file cannot be created or written. A file without any write
// permission bit is read-only and keeps its content.
bool writeWholeFile(const Text& name, const Text& bytes);

// True for an existing file without any write permission bit: it is
// read-only for everyone, as the read-only mark is on Windows, root included.
bool isWriteProtected(const Text& name);

std::FILE* openFile(const Text& name, const char* mode);
bool removeFile(const Text& name);
bool exists(const Text& name);

// The current folder's full path, and changing it.
Text currentFolder();
bool setCurrentFolder(const Text& folder);

// Full path of the running program file.
Text programFile();

}  // namespace platform
