/*
 * Wraps POSIX calls for file names given as Windows-1252 text, converted to UTF-8 before each
 * call. Writers first remove any foreign entry, then open with O_NOFOLLOW and O_NONBLOCK. Through
 * fstat they check that what was opened is a plain file with a single link before emptying or
 * writing it. Readers size their buffer from fstat and read on to the end of the file.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace platform {

namespace {

std::string osName(const Text& name) { return text::toUtf8(name); }

bool isHidden(const Text& name) {
  const std::size_t slash = name.find_last_of('/');
  const std::size_t start = slash == Text::npos ? 0 : slash + 1;
  // A name ending in a slash has nothing after the slash, so it is not counted as hidden.
  return start < name.size() && name[start] == '.';
}

bool isBlank(const Text& name) { return name.find_first_not_of(' ') == Text::npos; }

// A link count above one means the content is also reachable under another name.
bool isOwnPlainFile(const struct stat& info) { return S_ISREG(info.st_mode) && info.st_nlink == 1; }

void removeForeignEntry(const Text& name) {
  if (isForeignEntry(name)) removeFile(name);
}

// Opens the entry of that name for writing, emptied when `empty` is true.
// It never follows a link and never waits: an entry planted again after
// removeForeignEntry (a link, a FIFO, a second name of a file elsewhere)
// makes the open fail, and is not emptied.
std::FILE* openOwnEntry(const Text& name, int how, bool empty, const char* mode) {
  const int descriptor = ::open(
      osName(name).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | how, 0666);
  if (descriptor < 0) return nullptr;
  struct stat info {};
  // The check runs on the opened descriptor, so it describes what was actually opened, not what
  // the name pointed to earlier.
  const bool own = ::fstat(descriptor, &info) == 0 && isOwnPlainFile(info);
  std::FILE* file =
      own && (!empty || ::ftruncate(descriptor, 0) == 0) ? ::fdopen(descriptor, mode) : nullptr;
  if (!file) ::close(descriptor);
  return file;
}

bool statPlain(const Text& name, struct stat& info) {
  if (isBlank(name) || isHidden(name)) return false;
  return ::stat(osName(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The rest of an open file, read in place into room made for its length;
// nothing on a read error.
std::optional<Text> readRest(std::FILE* file) {
  constexpr std::size_t kBlock = 65536;
  struct stat info {};
  const long at = std::ftell(file);
  // When the size is unknown or not past the position, there is room for only one byte, and the
  // loop then grows the buffer in 64 KiB blocks.
  const std::size_t rest = ::fstat(::fileno(file), &info) == 0 && at >= 0 && info.st_size > at
                               ? static_cast<std::size_t>(info.st_size - at)
                               : 0;
  // One byte more than the file holds tells its end at the first read.
  Text bytes(rest + 1, '\0');
  std::size_t size = 0;
  for (;;) {
    size += std::fread(bytes.data() + size, 1, bytes.size() - size, file);
    // A short read ends the loop; a full buffer means the file held more, so the buffer is
    // extended and the read continues. For example, a 100-byte file gets 101 bytes of room, and
    // the read stops at 100.
    if (size < bytes.size()) break;
    bytes.resize(size + kBlock);
  }
  bytes.resize(size);
  if (std::ferror(file)) return std::nullopt;
  return bytes;
}

}  // namespace

bool isPlainFile(const Text& name) {
  struct stat info {};
  return statPlain(name, info);
}

std::int64_t fileSize(const Text& name) {
  struct stat info {};
  return statPlain(name, info) ? static_cast<std::int64_t>(info.st_size) : -1;
}

std::optional<Text> readWholeFile(const Text& name) {
  const InputFile file = openForReading(name);
  return file ? readRest(file.get()) : std::nullopt;
}

InputFile openForReading(const Text& name) { return {openFile(name, "rb"), std::fclose}; }

bool isWriteProtected(const Text& name) {
  struct stat info {};
  // 0222 covers the write bits of owner, group and others; all three must be clear.
  return ::lstat(osName(name).c_str(), &info) == 0 && (info.st_mode & 0222) == 0;
}

std::FILE* createFile(const Text& name) {
  removeForeignEntry(name);
  // The protection test comes after the removal, so a write-protected plain file of its own stays,
  // keeps its content and yields null.
  return isWriteProtected(name) ? nullptr : openOwnEntry(name, 0, true, "wb");
}

std::FILE* appendFile(const Text& name) {
  removeForeignEntry(name);
  return openOwnEntry(name, O_APPEND, false, "ab");
}

bool writeWholeFile(const Text& name, const Text& bytes) {
  std::FILE* file = createFile(name);
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose flushes buffered data, so its result counts as well as fwrite's.
  return std::fclose(file) == 0 && written;
}

std::FILE* openFile(const Text& name, const char* mode) {
  return std::fopen(osName(name).c_str(), mode);
}

bool removeFile(const Text& name) { return ::unlink(osName(name).c_str()) == 0; }

bool exists(const Text& name) {
  struct stat info {};
  return ::lstat(osName(name).c_str(), &info) == 0;
}

bool isForeignEntry(const Text& name) {
  struct stat info {};
  return ::lstat(osName(name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode) &&
         !isOwnPlainFile(info);
}

std::string osCurrentFolder() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool setOsCurrentFolder(const std::string& osFolder) { return ::chdir(osFolder.c_str()) == 0; }

Text currentFolder() { return text::fromUtf8(osCurrentFolder()); }

bool setCurrentFolder(const Text& folder) { return setOsCurrentFolder(osName(folder)); }

std::string programFile() {
  char buffer[PATH_MAX];
  // One byte is held back because readlink adds no terminating null; an error or a zero length
  // gives an empty name.
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return std::string();
  return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace platform
