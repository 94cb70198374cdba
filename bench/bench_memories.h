// The two memories the open benchmark times: one heavy with media, one heavy with text.
#pragma once

#include <cstddef>
#include <string>

#include "kivora/bytes.h"
#include "kivora/master_key.h"

namespace bench {

inline constexpr std::size_t kBenchFrameSize = 64 * 1024;

// About `total_media` bytes of incompressible media files in stored entries, a short chat, 64 KiB frames.
kivora::Bytes media_heavy_memory(std::size_t total_media, const kivora::MasterKey& key);

// The chat.json text of `messages` messages of a plausible two-person conversation.
std::string text_heavy_chat(std::size_t messages);

// A chat.json of `messages` messages of a plausible two-person conversation, stored or deflated, 64 KiB frames.
kivora::Bytes text_heavy_memory(std::size_t messages, bool deflate, const kivora::MasterKey& key);

}  // namespace bench
