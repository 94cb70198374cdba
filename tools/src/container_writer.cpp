// The push side of the container: header with the wrapped data key, then framed stream chunks.
#include <cstring>
#include <stdexcept>

#include "kivora/packer.h"

namespace kivora::packer {
namespace {

void put_be32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void ensure_sodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("packer: sodium_init failed");
}

}  // namespace

ContainerBuilder::ContainerBuilder(const MasterKey& master_key) {
  ensure_sodium();
  std::array<std::uint8_t, crypto_secretbox_NONCEBYTES> nonce{};
  std::array<std::uint8_t, crypto_secretstream_xchacha20poly1305_HEADERBYTES> header{};
  randombytes_buf(nonce.data(), nonce.size());
  crypto_secretstream_xchacha20poly1305_keygen(data_key_.data());
  crypto_secretstream_xchacha20poly1305_init_push(&state_, header.data(), data_key_.data());

  out_ = {'K', 'V', 'R', 'A', 1, 0};
  out_.insert(out_.end(), nonce.begin(), nonce.end());
  const std::size_t wrapped_at = out_.size();
  out_.resize(wrapped_at + crypto_secretbox_MACBYTES + data_key_.size());
  crypto_secretbox_easy(out_.data() + wrapped_at, data_key_.data(), data_key_.size(), nonce.data(),
                        master_key.data());
  out_.insert(out_.end(), header.begin(), header.end());
}

ContainerBuilder::~ContainerBuilder() {
  sodium_memzero(data_key_.data(), data_key_.size());
  sodium_memzero(&state_, sizeof state_);
}

ContainerBuilder& ContainerBuilder::push(ByteView message, std::uint8_t tag) {
  const std::size_t length = message.size() + crypto_secretstream_xchacha20poly1305_ABYTES;
  if (length > UINT32_MAX) throw std::length_error("packer: frame too large");
  put_be32(out_, static_cast<std::uint32_t>(length));
  const std::size_t at = out_.size();
  out_.resize(at + length);
  crypto_secretstream_xchacha20poly1305_push(&state_, out_.data() + at, nullptr, message.data(), message.size(),
                                             nullptr, 0, tag);
  return *this;
}

ContainerBuilder& ContainerBuilder::frame(std::uint32_t length_field, ByteView body) {
  put_be32(out_, length_field);
  return raw(body);
}

ContainerBuilder& ContainerBuilder::raw(ByteView bytes) {
  out_.insert(out_.end(), bytes.begin(), bytes.end());
  return *this;
}

Bytes seal(ByteView payload, const MasterKey& master_key, std::size_t frame_size) {
  if (frame_size == 0) throw std::invalid_argument("packer: frame size must be positive");
  ContainerBuilder builder(master_key);
  std::size_t at = 0;
  while (payload.size() - at > frame_size) {
    builder.push(payload.subspan(at, frame_size), kTagMessage);
    at += frame_size;
  }
  builder.push(payload.subspan(at), kTagFinal);
  return builder.take();
}

}  // namespace kivora::packer
