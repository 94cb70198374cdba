#include "host/master_key_setting.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace host {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Holds the raw setting text; wiped on every path out.
class SettingBuffer {
 public:
  SettingBuffer() = default;
  SettingBuffer(const SettingBuffer&) = delete;
  SettingBuffer& operator=(const SettingBuffer&) = delete;
  ~SettingBuffer() { sodium_memzero(bytes_.data(), bytes_.size()); }

  char* data() { return bytes_.data(); }
  static constexpr std::size_t capacity() { return 256; }

 private:
  std::array<char, 256> bytes_{};
};

std::optional<std::string> config_file_path() {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  // The XDG rules ignore a relative or empty XDG_CONFIG_HOME.
  if (config_home != nullptr && config_home[0] == '/') return std::string(config_home) + "/kivorachat/master-key";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return std::nullopt;
  return std::string(home) + "/.config/kivorachat/master-key";
}

// The first line of the key file, without its line ending; nullopt when the file cannot be opened.
// A first line longer than the buffer cannot be a valid key, so reading stops there.
std::optional<std::string_view> read_first_line(const std::string& path, SettingBuffer& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::size_t length = 0;
  while (length < SettingBuffer::capacity()) {
    const ssize_t n = ::read(fd, buffer.data() + length, SettingBuffer::capacity() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    length += static_cast<std::size_t>(n);
  }
  ::close(fd);
  std::string_view text(buffer.data(), length);
  if (const auto newline = text.find('\n'); newline != std::string_view::npos) text = text.substr(0, newline);
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

kivora::Result<kivora::MasterKey> decode_master_key(std::string_view hex) {
  if (hex.size() != kivora::MasterKey::kSize * 2) return kivora::fail(std::string(kMasterKeyNotHex));
  kivora::MasterKey key;
  for (std::size_t i = 0; i < kivora::MasterKey::kSize; ++i) {
    const int high = hex_value(hex[2 * i]);
    const int low = hex_value(hex[2 * i + 1]);
    if (high < 0 || low < 0) return kivora::fail(std::string(kMasterKeyNotHex));
    key.data()[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return key;
}

kivora::Result<kivora::MasterKey> load_master_key() {
  // The environment's copy is read in place, never copied into a string.
  if (const char* from_env = std::getenv("KIVORA_MASTER_KEY"); from_env != nullptr && from_env[0] != '\0') {
    return decode_master_key(from_env);
  }
  const auto path = config_file_path();
  if (!path) return kivora::fail(std::string(kMasterKeyMissing));
  SettingBuffer buffer;
  const auto line = read_first_line(*path, buffer);
  if (!line) return kivora::fail(std::string(kMasterKeyMissing));
  return decode_master_key(*line);
}

}  // namespace host
