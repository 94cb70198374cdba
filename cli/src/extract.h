// `kivora extract`: writes a loaded memory's manifest.json, chat.json and media files under a folder.
#pragma once

#include <string>

#include "host/memory_loader.h"
#include "kivora/result.h"

namespace kivora_cli {

// Every media name is checked before anything is written. Files are created relative to the opened folder with
// no symbolic link followed, so nothing lands outside it. Returns the number of files written.
kivora::Result<std::size_t> extract_memory(const host::LoadedMemory& memory, const std::string& directory);

}  // namespace kivora_cli
