#include "host/master_key_setting.h"

#include <sodium.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "key_file.h"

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

// The first line of the key file, without its line ending; nullopt when the file cannot be opened.
// A first line longer than the buffer cannot be a valid key, so reading stops there.
std::optional<std::string_view> read_first_line(SettingBuffer& buffer) {
  const auto length = read_key_file(buffer.data(), SettingBuffer::capacity());
  if (!length) return std::nullopt;
  std::string_view text(buffer.data(), *length);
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
  SettingBuffer buffer;
  const auto line = read_first_line(buffer);
  if (!line) return kivora::fail(std::string(kMasterKeyMissing));
  return decode_master_key(*line);
}

}  // namespace host
