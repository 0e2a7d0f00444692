/*
 * Reads a folder with opendir and readdir, drops the two dot entries and gives every other entry
 * its name converted from UTF-8 and a kind. The kind comes from the listing's d_type, or from an
 * fstatat on the entry when the listing leaves it unknown.
 */
#include "platform/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

namespace platform {

namespace {

FolderEntry::Kind kindOf(mode_t mode) {
  if (S_ISREG(mode)) return FolderEntry::Kind::File;
  if (S_ISDIR(mode)) return FolderEntry::Kind::Folder;
  return FolderEntry::Kind::Other;
}

// Some file systems leave the kind out of the listing; then the entry
// itself is asked, without following a link.
FolderEntry::Kind kindOf(int folder, const dirent& entry) {
  switch (entry.d_type) {
    case DT_REG:
      return FolderEntry::Kind::File;
    case DT_DIR:
      return FolderEntry::Kind::Folder;
    case DT_UNKNOWN:
      break;
    default:
      return FolderEntry::Kind::Other;
  }
  struct stat info {};
  // The call is relative to the listed folder's descriptor, so the bare d_name is enough; a link
  // therefore reports its own mode and becomes Other.
  if (::fstatat(folder, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
    return FolderEntry::Kind::Other;
  return kindOf(info.st_mode);
}

bool isDotEntry(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

}  // namespace

std::optional<std::vector<FolderEntry>> listFolder(const Text& folder) {
  DIR* stream = ::opendir(text::toUtf8(folder).c_str());
  if (!stream) return std::nullopt;
  std::vector<FolderEntry> entries;
  while (const dirent* entry = ::readdir(stream)) {
    if (isDotEntry(entry->d_name)) continue;
    // dirfd gives the stream's own descriptor, which stays open until closedir, so every fstatat
    // made while listing resolves inside this folder.
    entries.push_back({text::fromUtf8(entry->d_name), kindOf(::dirfd(stream), *entry)});
  }
  ::closedir(stream);
  return entries;
}

}  // namespace platform
