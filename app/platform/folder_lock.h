#pragma once
// A lock on a folder, held by this process while a job works on the files
// in it: an OS lock on the folder itself, which the kernel drops when the
// object goes or its holder dies. A second claim of the same folder, from
// this or any other process, is refused while it lasts.

#include "text.h"

namespace platform {

class FolderLock {
 public:
  enum class Status { Held, HeldByOther, Failed };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Claims the folder; Failed when it cannot be opened or locked for
  // another reason than another holder (a folder that may not be read, or a
  // file system without locks).
  Status claim(const Text& folder);

 private:
  int fd_ = -1;
};

}  // namespace platform
