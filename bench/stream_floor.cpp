#include "stream_floor.h"

#include <sodium.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>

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

namespace {

// Reads a file forward in blocks; `take` gives the next n bytes, copied into `out`.
class Forward {
 public:
  explicit Forward(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC)), block_(4u << 20) {}
  ~Forward() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  bool take(std::uint8_t* out, std::size_t n) {
    while (n > 0) {
      if (at_ == size_) {
        const ssize_t got = ::read(fd_, block_.data(), block_.size());
        if (got <= 0) return false;
        size_ = static_cast<std::size_t>(got);
        at_ = 0;
      }
      const std::size_t step = std::min(n, size_ - at_);
      std::memcpy(out, block_.data() + at_, step);
      at_ += step;
      out += step;
      n -= step;
    }
    return true;
  }
  // Reads whatever is left, as an open does for the memory id.
  void drain() {
    while (::read(fd_, block_.data(), block_.size()) > 0) {
    }
  }

 private:
  int fd_;
  kivora::Bytes block_;
  std::size_t at_ = 0, size_ = 0;
};

}  // namespace

std::size_t pull_every_frame_from_file(const char* path, const kivora::MasterKey& key) {
  Forward file(path);
  std::array<std::uint8_t, 102> header{};
  if (!file.ok() || !file.take(header.data(), header.size())) return 0;
  std::array<std::uint8_t, crypto_secretstream_xchacha20poly1305_KEYBYTES> data_key{};
  if (crypto_secretbox_open_easy(data_key.data(), header.data() + 30, 48, header.data() + 6, key.data()) != 0) return 0;
  crypto_secretstream_xchacha20poly1305_state state;
  crypto_secretstream_xchacha20poly1305_init_pull(&state, header.data() + 78, data_key.data());
  sodium_memzero(data_key.data(), data_key.size());

  kivora::Bytes cipher, message;
  std::size_t pulled = 0;
  for (std::array<std::uint8_t, 4> length_field{}; file.take(length_field.data(), 4);) {
    const std::size_t length = std::size_t{length_field[0]} << 24 | std::size_t{length_field[1]} << 16 |
                               std::size_t{length_field[2]} << 8 | std::size_t{length_field[3]};
    if (length < crypto_secretstream_xchacha20poly1305_ABYTES) return 0;
    cipher.resize(length);
    message.resize(length);
    if (!file.take(cipher.data(), length)) return 0;
    unsigned long long message_length = 0;
    unsigned char tag = 0;
    if (crypto_secretstream_xchacha20poly1305_pull(&state, message.data(), &message_length, &tag, cipher.data(),
                                                   length, nullptr, 0) != 0) {
      return 0;
    }
    pulled += static_cast<std::size_t>(message_length);
    if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL) break;
  }
  file.drain();
  sodium_memzero(&state, sizeof state);
  return pulled;
}

}  // namespace bench
