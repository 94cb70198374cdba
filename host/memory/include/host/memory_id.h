// The memory id: 64-bit FNV-1a of the memory file's bytes as 16 lowercase hexadecimal characters.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "kivora/bytes.h"

namespace host {

std::uint64_t fnv1a64(kivora::ByteView bytes);

// Same hash, giving up (nullopt) as soon as `cancel` becomes true; checked between blocks.
std::optional<std::uint64_t> fnv1a64(kivora::ByteView bytes, const std::atomic<bool>& cancel);

std::string memory_id_text(std::uint64_t hash);

inline std::string memory_id(kivora::ByteView bytes) { return memory_id_text(fnv1a64(bytes)); }

}  // namespace host
