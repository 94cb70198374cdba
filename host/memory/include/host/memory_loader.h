// Turning a memory file's bytes into a loaded memory and its open result, without touching the registry.
// The commands and the `kivora` tool share it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "host/message_spans.h"
#include "kivora/bytes.h"
#include "kivora/result.h"
#include "kivora/unpack.h"

namespace host {

struct LoadedMemory {
  std::string id;           // memory id of the file's bytes
  std::string open_result;  // the JSON text {id, manifest, chat, media, themes}
  kivora::UnpackedMemory memory;
  // Where the chat's messages lie, when the open result holds only the first of them.
  std::optional<MessageSpans> messages;
};

// Decodes the master key setting, unpacks the file, checks manifest.json and chat.json as JSON and builds the
// open result. The memory id is hashed on a second thread while the file is decrypted.
kivora::Result<LoadedMemory> load_memory(kivora::ByteView file);

// The same, but when the chat document is an object with a "messages" array, the open result's `chat` is
// {"messages": [the first `first` messages]} and a member "rest" tells how many follow; otherwise it holds
// the whole chat document and "rest" is 0.
kivora::Result<LoadedMemory> load_memory_in_pieces(kivora::ByteView file, std::size_t first);

// Reads a whole file; the failure is "no se pudo leer el archivo: " + the system's text + " (os error N)".
kivora::Result<kivora::Bytes> read_memory_file(const std::string& path);

}  // namespace host
