#include "host/memory_id.h"

#include <algorithm>

namespace host {
namespace {

constexpr std::uint64_t kPrime = 0x100000001b3ULL;
constexpr std::size_t kBlock = std::size_t{1} << 20;

}  // namespace

std::uint64_t fnv1a64_continue(std::uint64_t hash, kivora::ByteView bytes) {
  for (const std::uint8_t byte : bytes) {
    hash ^= byte;
    hash *= kPrime;
  }
  return hash;
}

std::optional<std::uint64_t> fnv1a64(kivora::ByteView bytes, const std::atomic<bool>& cancel) {
  std::uint64_t hash = kFnv1a64Start;
  for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
    if (cancel.load(std::memory_order_relaxed)) return std::nullopt;
    hash = fnv1a64_continue(hash, bytes.subspan(at, std::min(kBlock, bytes.size() - at)));
  }
  return hash;
}

std::string memory_id_text(std::uint64_t hash) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (std::size_t i = 16; i-- > 0; hash >>= 4) text[i] = kDigits[hash & 0xf];
  return text;
}

}  // namespace host
