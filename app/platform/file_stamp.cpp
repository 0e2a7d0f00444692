#include "platform/file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

bool statFile(const Text& name, struct stat& info) {
  return ::stat(text::toUtf8(name).c_str(), &info) == 0;
}

}  // namespace

bool sameFile(const Text& first, const Text& second) {
  struct stat a {};
  struct stat b {};
  return statFile(first, a) && statFile(second, b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool copyLastWriteTime(const Text& source, const Text& target) {
  struct stat info {};
  if (!statFile(source, info)) return false;
  // The access time is left as it is; only the last write is carried over.
  const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
  return ::utimensat(AT_FDCWD, text::toUtf8(target).c_str(), times, 0) == 0;
}

}  // namespace platform
