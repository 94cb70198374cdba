#include "checkpoints.h"

namespace kivora {

Checkpoints::~Checkpoints() {
  for (auto& block : blocks_) sodium_memzero(block->data(), sizeof(Checkpoint) * kPerBlock);
}

void Checkpoints::add(const Checkpoint& checkpoint) {
  if (count_ % kPerBlock == 0) blocks_.push_back(std::make_unique<std::array<Checkpoint, kPerBlock>>());
  (*blocks_.back())[count_ % kPerBlock] = checkpoint;
  ++count_;
}

std::size_t Checkpoints::at_or_before(std::uint64_t plain) const {
  std::size_t low = 0, high = count_;  // first index whose plain_at > plain, found in [low, high)
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if ((*this)[mid].plain_at <= plain) low = mid + 1;
    else high = mid;
  }
  return low == 0 ? 0 : low - 1;
}

}  // namespace kivora
