// Stream states saved at frame boundaries while an open authenticates the file, so that any stretch of the
// payload can later be decrypted from the nearest state before it instead of from the start.
#pragma once

#include <sodium.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kivora {

struct Checkpoint {
  std::uint64_t frame_at = 0;  // file offset of the frame's length field
  std::uint64_t plain_at = 0;  // payload offset of the frame's first message byte
  crypto_secretstream_xchacha20poly1305_state state{};  // the state before the frame is pulled
};

// Saved states are key material: they live in fixed blocks that never move (no copies left behind by a
// growing vector) and are wiped when the list goes away.
class Checkpoints {
 public:
  Checkpoints() = default;
  Checkpoints(const Checkpoints&) = delete;
  Checkpoints& operator=(const Checkpoints&) = delete;
  ~Checkpoints();

  void add(const Checkpoint& checkpoint);
  std::size_t size() const { return count_; }
  const Checkpoint& operator[](std::size_t i) const { return (*blocks_[i / kPerBlock])[i % kPerBlock]; }
  // The last checkpoint at or before payload offset `plain`; the list must not be empty.
  std::size_t at_or_before(std::uint64_t plain) const;

 private:
  static constexpr std::size_t kPerBlock = 256;
  std::vector<std::unique_ptr<std::array<Checkpoint, kPerBlock>>> blocks_;
  std::size_t count_ = 0;
};

}  // namespace kivora
