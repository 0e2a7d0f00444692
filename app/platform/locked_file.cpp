/*
 * Wraps one descriptor that is opened read-write and flock-ed exclusively, or is -1. It also
 * remembers the errno of the last failed open. open must succeed before size, read or replaceAll
 * use the descriptor, and moves hand it over, leaving the source at -1. matchIgnoringCase stands
 * apart: it searches the last part's folder for an entry that differs only in case.
 */
#include "platform/locked_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

namespace {

std::string osName(const Text& name) { return text::toUtf8(name); }

}  // namespace

LockedFile::~LockedFile() { close(); }

LockedFile::LockedFile(LockedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_) {}

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
  }
  return *this;
}

LockedFile::Status LockedFile::open(const Text& name) {
  // Any file held before is released first, so a failed open leaves the object closed.
  close();
  const int fd = ::open(osName(name).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return Status::Failed;
  }
  // A file that nobody may write is read-only for everyone, as the
  // read-only mark is on Windows: not even root opens it for writing.
  struct stat info {};
  // 0222 is the write bit of owner, group and others; when fstat itself fails the file is let
  // through.
  if (::fstat(fd, &info) == 0 && (info.st_mode & 0222) == 0) {
    error_ = EACCES;
    ::close(fd);
    return Status::Failed;
  }
  // The lock belongs to this open file description: a second open of the
  // same file in this process is refused like one from another process.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error_ = errno;
    ::close(fd);
    // EWOULDBLOCK means another open file description holds the lock; any other flock error is
    // plain failure.
    return error_ == EWOULDBLOCK ? Status::HeldByOther : Status::Failed;
  }
  fd_ = fd;
  error_ = 0;
  return Status::Open;
}

std::optional<std::uint64_t> LockedFile::size() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

bool LockedFile::read(char* into, std::size_t count) const {
  while (count > 0) {
    const ssize_t got = ::read(fd_, into, count);
    if (got < 0 && errno == EINTR) continue;
    // Zero bytes means the file ended before `count` was filled.
    if (got <= 0) return false;
    into += got;
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

bool LockedFile::replaceAll(std::initializer_list<std::string_view> parts) const {
  off_t done = 0;
  for (std::string_view part : parts) {
    while (!part.empty()) {
      // pwrite writes at the offset `done` and ignores the file position, so earlier reads do not
      // shift where the content lands.
      const ssize_t put = ::pwrite(fd_, part.data(), part.size(), done);
      if (put < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      part.remove_prefix(static_cast<std::size_t>(put));
      done += put;
    }
  }
  // This cuts off an old tail: 10 old bytes replaced by "ab" and "cde" are written at 0 to 4, then
  // truncated to 5.
  return ::ftruncate(fd_, done) == 0;
}

void LockedFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Text matchIgnoringCase(const Text& name) {
  const std::string path = osName(name);
  if (::access(path.c_str(), F_OK) == 0) return name;
  const std::size_t slash = path.find_last_of('/');
  // For "a/b.TXT" the folder is "a/" and the last part "b.TXT"; an entry "B.txt" then yields
  // "a/B.txt". The first match in listing order wins.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return name;
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    if (text::sameIgnoringCase(entry->d_name, last)) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  if (found.empty()) return name;
  return text::fromUtf8(slash == std::string::npos ? found : path.substr(0, slash + 1) + found);
}

}  // namespace platform
