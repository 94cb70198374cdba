// The open result as one JSON text, keys in the order id, manifest, chat, media, themes.
#pragma once

#include <string>
#include <string_view>

#include "kivora/unpack.h"

namespace host {

// manifest and chat must already be checked as JSON: they are spliced in as they are.
std::string open_result_json(std::string_view id, const kivora::UnpackedMemory& memory);

}  // namespace host
