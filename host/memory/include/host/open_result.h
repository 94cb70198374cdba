// The open result as one JSON text, keys in the order id, manifest, chat, media, themes.
#pragma once

#include <string>
#include <string_view>

#include "kivora/unpack.h"

namespace host {

// manifest and chat must already be checked as JSON: they are spliced in as they are.
std::string open_result_json(std::string_view id, const kivora::UnpackedMemory& memory);

// The same with `chat` standing for the chat document and one more member, "rest", after the themes:
// how many messages are still to be handed over.
std::string open_result_json(std::string_view id, const kivora::UnpackedMemory& memory, std::string_view chat,
                             std::size_t rest);

}  // namespace host
