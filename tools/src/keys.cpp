// Small helpers for building fixtures: texts as bytes and master keys.
#include "kivora/packer.h"

namespace kivora::packer {

Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

MasterKey test_key(std::uint8_t seed) {
  MasterKey key;
  for (std::size_t i = 0; i < MasterKey::size(); ++i) {
    key.data()[i] = static_cast<std::uint8_t>(seed * 31 + i * 7 + 1);
  }
  return key;
}

std::optional<MasterKey> parse_key_hex(std::string_view hex) {
  if (hex.size() != 2 * MasterKey::size()) return std::nullopt;
  MasterKey key;
  std::size_t written = 0;
  if (sodium_hex2bin(key.data(), MasterKey::size(), hex.data(), hex.size(), nullptr, &written, nullptr) != 0 ||
      written != MasterKey::size()) {
    return std::nullopt;
  }
  return key;
}

}  // namespace kivora::packer
