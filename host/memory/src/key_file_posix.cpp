#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "key_file.h"

namespace host {
namespace {

std::optional<std::string> config_file_path() {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  // The XDG rules ignore a relative or empty XDG_CONFIG_HOME.
  if (config_home != nullptr && config_home[0] == '/') return std::string(config_home) + "/kivorachat/master-key";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return std::nullopt;
  return std::string(home) + "/.config/kivorachat/master-key";
}

}  // namespace

std::optional<std::size_t> read_key_file(char* buffer, std::size_t capacity) {
  const auto path = config_file_path();
  if (!path) return std::nullopt;
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::size_t length = 0;
  while (length < capacity) {
    const ssize_t n = ::read(fd, buffer + length, capacity - length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    length += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return length;
}

}  // namespace host
