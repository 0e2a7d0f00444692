#pragma once
// A file held for exclusive use by this process: a lock on the open file
// that the kernel drops when its holder closes it or dies. A second open of
// the same file, from this or any other process, is refused while it lasts.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "text.h"

namespace platform {

class LockedFile {
 public:
  enum class Status { Open, HeldByOther, Failed };

  LockedFile() = default;
  ~LockedFile();
  LockedFile(LockedFile&& other) noexcept;
  LockedFile& operator=(LockedFile&& other) noexcept;
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  // Opens an existing file for reading and writing and locks it.
  Status open(const Text& name);
  // The operating system's error code of the last failed open.
  int error() const { return error_; }
  bool isOpen() const { return fd_ >= 0; }

  // The file's size in bytes; nothing when it cannot be told.
  std::optional<std::uint64_t> size() const;
  // Fills `into` with the next `count` bytes, read on from the start of
  // the file; false on a read error or when the file ends before.
  bool read(char* into, std::size_t count) const;
  // Replaces the whole content with these parts, one after the other;
  // false on a write error.
  bool replaceAll(std::initializer_list<std::string_view> parts) const;
  void close();

 private:
  int fd_ = -1;
  int error_ = 0;
};

// The name of an existing entry that matches `name` without regard to the
// case of A-Z in its last part, so that names written for a file system
// that ignores case still find their file; `name` itself when it exists or
// nothing matches.
Text matchIgnoringCase(const Text& name);

}  // namespace platform
