#include "container_header.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "sodium_ready.h"
#include "wiped.h"

namespace kivora {
namespace {

constexpr std::size_t kMagicSize = 4;
constexpr std::size_t kVersionAt = 4;
constexpr std::size_t kNonceAt = 6;
constexpr std::size_t kWrappedKeyAt = 30;
constexpr std::size_t kStreamHeaderAt = 78;

static_assert(kWrappedKeyAt - kNonceAt == crypto_secretbox_NONCEBYTES);
static_assert(kStreamHeaderAt - kWrappedKeyAt == crypto_secretbox_MACBYTES + crypto_secretbox_KEYBYTES);
static_assert(kContainerHeaderSize - kStreamHeaderAt == crypto_secretstream_xchacha20poly1305_HEADERBYTES);
static_assert(crypto_secretbox_KEYBYTES == MasterKey::kSize);
static_assert(crypto_secretstream_xchacha20poly1305_KEYBYTES == crypto_secretbox_KEYBYTES);

template <std::size_t N>
using Block = std::array<std::uint8_t, N>;

}  // namespace

Result<Ok> open_container_header(ByteView header, const MasterKey& master_key,
                                 crypto_secretstream_xchacha20poly1305_state& state) {
  if (std::memcmp(header.data(), "KVRA", kMagicSize) != 0) return fail("no es un .kivora (magic)");
  if (header[kVersionAt] != 1) return fail("blobVersion " + std::to_string(header[kVersionAt]) + " no soportada");
  if (!sodium_ready()) return fail("no se pudo iniciar libsodium");

  Wiped<Block<MasterKey::kSize>> key;
  Wiped<Block<crypto_secretbox_NONCEBYTES>> nonce;
  Wiped<Block<crypto_secretbox_KEYBYTES>> data_key;
  Wiped<Block<crypto_secretstream_xchacha20poly1305_HEADERBYTES>> stream_header;
  Wiped<Block<crypto_secretbox_MACBYTES + crypto_secretbox_KEYBYTES>> wrapped;
  std::copy_n(master_key.data(), MasterKey::kSize, key.get().begin());
  std::copy_n(header.data() + kNonceAt, nonce.get().size(), nonce.get().begin());
  std::copy_n(header.data() + kWrappedKeyAt, wrapped.get().size(), wrapped.get().begin());
  std::copy_n(header.data() + kStreamHeaderAt, stream_header.get().size(), stream_header.get().begin());

  const std::uint8_t* mac = wrapped.get().data();
  if (crypto_secretbox_open_detached(data_key.get().data(), mac + crypto_secretbox_MACBYTES, mac,
                                     data_key.get().size(), nonce.get().data(), key.get().data()) != 0) {
    return fail("llave incorrecta o archivo corrupto");
  }
  if (crypto_secretstream_xchacha20poly1305_init_pull(&state, stream_header.get().data(), data_key.get().data()) != 0) {
    return fail("descifrado falló (chunk)");
  }
  return Ok{};
}

}  // namespace kivora
