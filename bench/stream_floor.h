// The floor an open is measured against: libsodium opening the data key and pulling every frame of the
// file, and nothing else (no payload is kept).
#pragma once

#include "kivora/bytes.h"
#include "kivora/master_key.h"

namespace bench {

// Returns the number of payload bytes pulled, or 0 when the file does not decrypt. With `keep`, every message is
// pulled into that (new) buffer instead of one reused frame buffer: the cost of writing the payload to fresh memory.
std::size_t pull_every_frame(kivora::ByteView file, const kivora::MasterKey& key, kivora::Bytes* keep = nullptr);

// The floor of an open from disk: the file at `path` read once, in order, in 4 MiB blocks, and every frame pulled
// into one small reused buffer. Returns the payload bytes pulled, or 0 when the file does not read or decrypt.
std::size_t pull_every_frame_from_file(const char* path, const kivora::MasterKey& key);

}  // namespace bench
