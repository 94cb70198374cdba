// Turning a memory file into a loaded memory and its open result, without touching the registry.
// The commands and the `kivora` tool share it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "host/media_source.h"
#include "host/memory_file.h"
#include "host/message_spans.h"
#include "kivora/bytes.h"
#include "kivora/result.h"

namespace host {

struct LoadedMemory {
  std::string id;           // memory id of the file's bytes
  std::string open_result;  // the JSON text {id, manifest, chat, media, themes}
  std::shared_ptr<const MediaSource> media;
  kivora::Bytes manifest;
  kivora::Bytes chat;
  // Where the chat's messages lie, when the open result holds only the first of them.
  std::optional<MessageSpans> messages;
};

// Decodes the master key setting, unpacks the bytes, checks manifest.json and chat.json as JSON and builds the
// open result; the media stay in memory. The memory id is hashed on a second thread while the bytes are
// decrypted.
kivora::Result<LoadedMemory> load_memory(kivora::ByteView file);

// The same for the file at `path`, read once from start to end: the media are read back from the file (held
// open) when asked for, and only the manifest, the chat and the themes stay in memory.
kivora::Result<LoadedMemory> load_memory_file(const std::string& path);

// As load_memory_file, but when the chat document is an object with a "messages" array, the open result's
// `chat` is {"messages": [the first `first` messages]} and a member "rest" tells how many follow; otherwise it
// holds the whole chat document and "rest" is 0.
kivora::Result<LoadedMemory> load_memory_file_in_pieces(const std::string& path, std::size_t first);

}  // namespace host
