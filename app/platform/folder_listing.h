#pragma once
// Listing a folder's entries in the order the file system returns them.

#include <optional>
#include <vector>

#include "text.h"

namespace platform {

struct FolderEntry {
  enum class Kind { File, Folder, Other };  // Other: links, devices, sockets ...
  Text name;                                // as stored, in Windows-1252
  Kind kind;
};

// Every entry of the folder but "." and "..", in directory-listing order;
// a symbolic link is an Other entry whatever it points to. Nothing when the
// folder cannot be listed.
std::optional<std::vector<FolderEntry>> listFolder(const Text& folder);

}  // namespace platform
