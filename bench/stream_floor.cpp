#include "stream_floor.h"

#include <sodium.h>

#include <array>

namespace bench {

std::size_t pull_every_frame(kivora::ByteView file, const kivora::MasterKey& key, kivora::Bytes* keep) {
  constexpr std::size_t kNonce = 6, kWrapped = 30, kStreamHeader = 78, kFrames = 102;
  if (file.size() < kFrames) return 0;
  std::array<std::uint8_t, crypto_secretstream_xchacha20poly1305_KEYBYTES> data_key{};
  if (crypto_secretbox_open_easy(data_key.data(), file.data() + kWrapped, 48, file.data() + kNonce, key.data()) != 0) {
    return 0;
  }
  crypto_secretstream_xchacha20poly1305_state state;
  crypto_secretstream_xchacha20poly1305_init_pull(&state, file.data() + kStreamHeader, data_key.data());
  sodium_memzero(data_key.data(), data_key.size());

  kivora::Bytes frame;
  if (keep) keep->reserve(file.size());
  std::size_t pulled = 0;
  for (std::size_t at = kFrames; at + 4 <= file.size();) {
    const std::size_t length = std::size_t{file[at]} << 24 | std::size_t{file[at + 1]} << 16 |
                               std::size_t{file[at + 2]} << 8 | std::size_t{file[at + 3]};
    at += 4;
    if (length < crypto_secretstream_xchacha20poly1305_ABYTES || at + length > file.size()) return 0;
    kivora::Bytes& out = keep ? *keep : frame;
    const std::size_t offset = keep ? pulled : 0;
    if (out.size() < offset + length) out.resize(offset + length);
    unsigned long long message_length = 0;
    unsigned char tag = 0;
    if (crypto_secretstream_xchacha20poly1305_pull(&state, out.data() + offset, &message_length, &tag,
                                                   file.data() + at, length, nullptr, 0) != 0) {
      return 0;
    }
    pulled += static_cast<std::size_t>(message_length);
    at += length;
    if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL) break;
  }
  sodium_memzero(&state, sizeof state);
  return pulled;
}

}  // namespace bench
