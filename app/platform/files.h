#pragma once
// File calls of the POSIX platform. Names are Windows-1252 text; they are
// handed to the operating system in UTF-8. A name without a folder lies in
// the current folder.

#include <cstdint>
#include <cstdio>
#include <memory>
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

// A file open for reading, closed when it goes; null when it cannot be
// opened.
using InputFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
InputFile openForReading(const Text& name);

// Creates or empties the file as createFile does and writes exactly these
// bytes; false when the file cannot be created, is write-protected, or
// cannot be written.
bool writeWholeFile(const Text& name, const Text& bytes);

// True for an existing file without any write permission bit: it is
// read-only for everyone, as the read-only mark is on Windows, root included.
// Only the entry itself counts: a symbolic link is never write-protected,
// whatever it points to.
bool isWriteProtected(const Text& name);

// Opens the file for writing, created or emptied. Only a plain file of its
// own is ever written: a foreign entry of that name (isForeignEntry) is
// removed and a plain file takes its place, and the open never waits. Null
// when the file cannot be created, or is write-protected and keeps its
// content.
std::FILE* createFile(const Text& name);

// Opens the file for writing at its end, created when absent; a foreign
// entry of that name is replaced as by createFile. Null when it cannot be
// opened.
std::FILE* appendFile(const Text& name);

std::FILE* openFile(const Text& name, const char* mode);
bool removeFile(const Text& name);
// True for any entry of that name, a symbolic link included.
bool exists(const Text& name);
// True for an entry that the writers replace rather than write through:
// anything but a folder or a plain file with a single name, that is, a
// symbolic link, a plain file that shares its content with a name
// elsewhere (a hard link), a FIFO, a device or a socket.
bool isForeignEntry(const Text& name);

// The current folder's full path, and changing it. Empty when the folder
// cannot be named (removed, or a path too long).
Text currentFolder();
bool setCurrentFolder(const Text& folder);
// The same with the path as the operating system names it (UTF-8), which
// Windows-1252 need not be able to hold.
std::string osCurrentFolder();
bool setOsCurrentFolder(const std::string& osFolder);

// Full path of the running program file, exactly as the operating system
// names it (UTF-8), which Windows-1252 need not be able to hold.
std::string programFile();

}  // namespace platform
