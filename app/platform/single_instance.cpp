#include "platform/single_instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>

namespace platform {

Text instanceLockName(const Text& programPath) {
  Text name = programPath;
  std::replace(name.begin(), name.end(), '/', '_');
  std::replace(name.begin(), name.end(), '\\', '_');
  return name;
}

bool claimSingleInstance(const Text& programPath) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;  // no lock to be had: let this copy run
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Abstract namespace: a leading NUL, then the name (cut to fit).
  // A name too long for the address keeps its tail and a hash of the whole.
  Text name = "tarvik" + instanceLockName(programPath);
  if (name.size() > sizeof address.sun_path - 2)
    name = std::to_string(std::hash<Text>{}(name)) + name.substr(name.size() - 80);
  const std::size_t length = std::min(name.size(), sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, name.data(), length);
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0) return true;  // fd kept open
  ::close(fd);
  return false;
}

}  // namespace platform
