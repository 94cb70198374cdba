#include "kivora/container.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>

#include "memory_hints.h"
#include "out_of_memory.h"
#include "sodium_ready.h"
#include "wiped.h"

namespace kivora {
namespace {

constexpr std::size_t kMagicSize = 4;
constexpr std::size_t kVersionAt = 4;
constexpr std::size_t kNonceAt = 6;
constexpr std::size_t kWrappedKeyAt = 30;
constexpr std::size_t kStreamHeaderAt = 78;
constexpr std::size_t kHeaderSize = 102;
constexpr std::size_t kLengthSize = 4;

static_assert(kWrappedKeyAt - kNonceAt == crypto_secretbox_NONCEBYTES);
static_assert(kStreamHeaderAt - kWrappedKeyAt == crypto_secretbox_MACBYTES + crypto_secretbox_KEYBYTES);
static_assert(kHeaderSize - kStreamHeaderAt == crypto_secretstream_xchacha20poly1305_HEADERBYTES);
static_assert(crypto_secretbox_KEYBYTES == MasterKey::kSize);
static_assert(crypto_secretstream_xchacha20poly1305_KEYBYTES == crypto_secretbox_KEYBYTES);

template <std::size_t N>
using Block = std::array<std::uint8_t, N>;

std::uint32_t read_be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

}  // namespace

Result<Bytes> decrypt_container(ByteView file, const MasterKey& master_key) {
  if (file.size() < kHeaderSize) return fail("archivo truncado (header)");
  if (std::memcmp(file.data(), "KVRA", kMagicSize) != 0) return fail("no es un .kivora (magic)");
  if (file[kVersionAt] != 1) return fail("blobVersion " + std::to_string(file[kVersionAt]) + " no soportada");
  if (!sodium_ready()) return fail("no se pudo iniciar libsodium");

  Wiped<Block<MasterKey::kSize>> key;
  Wiped<Block<crypto_secretbox_NONCEBYTES>> nonce;
  Wiped<Block<crypto_secretbox_KEYBYTES>> data_key;
  Wiped<Block<crypto_secretstream_xchacha20poly1305_HEADERBYTES>> stream_header;
  Wiped<crypto_secretstream_xchacha20poly1305_state> state;

  std::copy_n(master_key.data(), MasterKey::kSize, key.get().begin());
  std::copy_n(file.data() + kNonceAt, nonce.get().size(), nonce.get().begin());
  std::copy_n(file.data() + kStreamHeaderAt, stream_header.get().size(), stream_header.get().begin());

  const std::uint8_t* mac = file.data() + kWrappedKeyAt;
  const std::uint8_t* sealed_key = mac + crypto_secretbox_MACBYTES;
  if (crypto_secretbox_open_detached(data_key.get().data(), sealed_key, mac, data_key.get().size(),
                                     nonce.get().data(), key.get().data()) != 0) {
    return fail("llave incorrecta o archivo corrupto");
  }
  if (crypto_secretstream_xchacha20poly1305_init_pull(&state.get(), stream_header.get().data(),
                                                      data_key.get().data()) != 0) {
    return fail("descifrado falló (chunk)");
  }

  Bytes out;
  // Every frame's message is shorter than the frame, so this is an upper bound: the output is
  // sized once (one pass of zero-filling instead of one per frame) and cut to length at the end.
  try {
    out.reserve(file.size() - kHeaderSize);
    advise_sequential_fill(out.data(), out.capacity());
    out.resize(out.capacity());
  } catch (const std::bad_alloc&) {
    return fail(kOutOfMemory);
  }
  std::size_t position = kHeaderSize;
  std::size_t at = 0;
  for (;;) {
    if (position >= file.size()) return fail("stream incompleto (sin TAG_FINAL)");
    if (file.size() - position < kLengthSize) return fail("framing corrupto");
    const std::uint64_t length = read_be32(file.data() + position);
    if (std::uint64_t{position} + kLengthSize + length > file.size()) return fail("truncado (chunk)");
    if (length < crypto_secretstream_xchacha20poly1305_ABYTES) return fail("descifrado falló (chunk)");

    unsigned long long message_size = 0;
    unsigned char tag = 0;
    if (crypto_secretstream_xchacha20poly1305_pull(&state.get(), out.data() + at, &message_size, &tag,
                                                   file.data() + position + kLengthSize, length, nullptr, 0) != 0) {
      return fail("descifrado falló (chunk)");
    }
    at += static_cast<std::size_t>(message_size);

    switch (tag) {
      case crypto_secretstream_xchacha20poly1305_TAG_FINAL:
        out.resize(at);
        return out;
      case crypto_secretstream_xchacha20poly1305_TAG_MESSAGE:
      case crypto_secretstream_xchacha20poly1305_TAG_PUSH:
      case crypto_secretstream_xchacha20poly1305_TAG_REKEY:
        break;
      default:
        return fail("etiqueta de chunk desconocida (" + std::to_string(tag) + ")");
    }
    position += kLengthSize + static_cast<std::size_t>(length);
  }
}

}  // namespace kivora
