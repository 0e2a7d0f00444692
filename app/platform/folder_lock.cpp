/*
 * Takes an exclusive, non-blocking flock on the folder opened as a directory and keeps its
 * descriptor until the object ends or claims again.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

FolderLock::Status FolderLock::claim(const Text& folder) {
  const int fd = ::open(text::toUtf8(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Status::Failed;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool other = errno == EWOULDBLOCK;
    ::close(fd);
    return other ? Status::HeldByOther : Status::Failed;
  }
  // The old lock is dropped only once the new one holds, so a refused claim keeps the old one.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return Status::Held;
}

}  // namespace platform
