#include "kivora/container.h"

#include <sodium.h>

#include <new>
#include <string>

#include "container_header.h"
#include "memory_hints.h"
#include "out_of_memory.h"
#include "wiped.h"

namespace kivora {

Result<Bytes> decrypt_container(ByteView file, const MasterKey& master_key) {
  if (file.size() < kContainerHeaderSize) return fail("archivo truncado (header)");
  Wiped<crypto_secretstream_xchacha20poly1305_state> state;
  if (auto opened = open_container_header(file, master_key, state.get()); !opened) return fail(opened.error());

  Bytes out;
  // Every frame's message is shorter than the frame, so this is an upper bound: the output is
  // sized once (one pass of zero-filling instead of one per frame) and cut to length at the end.
  try {
    out.reserve(file.size() - kContainerHeaderSize);
    advise_sequential_fill(out.data(), out.capacity());
    out.resize(out.capacity());
  } catch (const std::bad_alloc&) {
    return fail(kOutOfMemory);
  }
  std::size_t position = kContainerHeaderSize;
  std::size_t at = 0;
  for (;;) {
    if (position >= file.size()) return fail("stream incompleto (sin TAG_FINAL)");
    if (file.size() - position < kFrameLengthSize) return fail("framing corrupto");
    const std::uint64_t length = read_be32(file.data() + position);
    if (std::uint64_t{position} + kFrameLengthSize + length > file.size()) return fail("truncado (chunk)");
    if (length < crypto_secretstream_xchacha20poly1305_ABYTES) return fail("descifrado falló (chunk)");

    unsigned long long message_size = 0;
    unsigned char tag = 0;
    if (crypto_secretstream_xchacha20poly1305_pull(&state.get(), out.data() + at, &message_size, &tag,
                                                   file.data() + position + kFrameLengthSize, length, nullptr, 0) != 0) {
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
    position += kFrameLengthSize + static_cast<std::size_t>(length);
  }
}

}  // namespace kivora
