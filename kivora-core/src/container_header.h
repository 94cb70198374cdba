// The container's fixed header and frame lengths, read alike by the whole-file open and the streamed one.
#pragma once

#include <sodium.h>

#include <cstddef>
#include <cstdint>

#include "kivora/bytes.h"
#include "kivora/master_key.h"
#include "kivora/result.h"

namespace kivora {

inline constexpr std::size_t kContainerHeaderSize = 102;
inline constexpr std::size_t kFrameLengthSize = 4;

// A frame's big-endian length.
inline std::uint32_t read_be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// Checks the magic and version of `header` (its first kContainerHeaderSize bytes), unwraps the data key with the
// master key and starts `state` for the frames. Every copy of key material it makes is wiped before it returns.
Result<Ok> open_container_header(ByteView header, const MasterKey& master_key,
                                 crypto_secretstream_xchacha20poly1305_state& state);

}  // namespace kivora
