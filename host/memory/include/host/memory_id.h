// The memory id: 64-bit FNV-1a of the memory file's bytes as 16 lowercase hexadecimal characters.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "kivora/bytes.h"

namespace host {

inline constexpr std::uint64_t kFnv1a64Start = 0xcbf29ce484222325ULL;

// The hash so far (`kFnv1a64Start` before any byte) carried on over `bytes`: a file read in pieces
// hashes as it would whole.
std::uint64_t fnv1a64_continue(std::uint64_t hash, kivora::ByteView bytes);

inline std::uint64_t fnv1a64(kivora::ByteView bytes) { return fnv1a64_continue(kFnv1a64Start, bytes); }

// Same hash, giving up (nullopt) as soon as `cancel` becomes true; checked between blocks.
std::optional<std::uint64_t> fnv1a64(kivora::ByteView bytes, const std::atomic<bool>& cancel);

std::string memory_id_text(std::uint64_t hash);

inline std::string memory_id(kivora::ByteView bytes) { return memory_id_text(fnv1a64(bytes)); }

}  // namespace host
