// The 32-byte master key, held in a fixed buffer that is wiped when it goes away.
#pragma once

#include <array>
#include <cstdint>

namespace kivora {

class MasterKey {
 public:
  static constexpr std::size_t kSize = 32;

  MasterKey();
  ~MasterKey();
  MasterKey(const MasterKey& other);
  MasterKey& operator=(const MasterKey& other);

  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  static constexpr std::size_t size() { return kSize; }

 private:
  std::array<std::uint8_t, kSize> bytes_;
};

}  // namespace kivora
