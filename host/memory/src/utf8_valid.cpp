#include "host/utf8_valid.h"

#include <cstdint>
#include <cstring>

namespace host {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

bool in(std::uint8_t byte, std::uint8_t low, std::uint8_t high) { return byte >= low && byte <= high; }

// Length of the well-formed sequence starting at `p`, or 0 when it is not one.
std::size_t sequence_length(const std::uint8_t* p, std::size_t left) {
  const std::uint8_t lead = p[0];
  if (lead < 0x80) return 1;
  // The second byte's range depends on the lead; the rest are plain continuation bytes.
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;
  if (in(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (lead == 0xE0) {
    length = 3, low = 0xA0;
  } else if (lead == 0xED) {
    length = 3, high = 0x9F;
  } else if (in(lead, 0xE1, 0xEF)) {
    length = 3;
  } else if (lead == 0xF0) {
    length = 4, low = 0x90;
  } else if (lead == 0xF4) {
    length = 4, high = 0x8F;
  } else if (in(lead, 0xF1, 0xF3)) {
    length = 4;
  } else {
    return 0;
  }
  if (left < length || !in(p[1], low, high)) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!in(p[i], 0x80, 0xBF)) return 0;
  }
  return length;
}

}  // namespace

bool is_valid_utf8(kivora::ByteView bytes) {
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // Skip ASCII 32 bytes at a time, then 8 at a time.
    while (left >= 32) {
      std::uint64_t w[4];
      std::memcpy(w, p, sizeof w);
      if (((w[0] | w[1] | w[2] | w[3]) & kHighBits) != 0) break;
      p += 32;
      left -= 32;
    }
    while (left >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, sizeof w);
      if ((w & kHighBits) != 0) break;
      p += 8;
      left -= 8;
    }
    if (left == 0) break;
    const std::size_t n = sequence_length(p, left);
    if (n == 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

}  // namespace host
