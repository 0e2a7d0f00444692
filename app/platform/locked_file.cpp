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
  close();
  const int fd = ::open(osName(name).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return Status::Failed;
  }
  // A file that nobody may write is read-only for everyone, as the
  // read-only mark is on Windows: not even root opens it for writing.
  struct stat info {};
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
    return error_ == EWOULDBLOCK ? Status::HeldByOther : Status::Failed;
  }
  fd_ = fd;
  error_ = 0;
  return Status::Open;
}

std::optional<Text> LockedFile::readAll() const {
  Text bytes;
  char buffer[65536];
  off_t offset = 0;
  for (;;) {
    const ssize_t got = ::pread(fd_, buffer, sizeof buffer, offset);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
    offset += got;
  }
}

bool LockedFile::replaceAll(const Text& bytes) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return ::ftruncate(fd_, static_cast<off_t>(bytes.size())) == 0;
}

void LockedFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Text matchIgnoringCase(const Text& name) {
  const std::string path = osName(name);
  if (::access(path.c_str(), F_OK) == 0) return name;
  const std::size_t slash = path.find_last_of('/');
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
