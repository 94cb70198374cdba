// The three memory commands the page sends over the bridge: open_kivora, open_kivora_path, close_kivora.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/opened.h"
#include "kivora/bytes.h"
#include "kivora/result.h"

namespace host {

// Opens a memory file from its bytes; on success the open result as one JSON text.
kivora::Result<std::string> open_kivora(Opened& opened, kivora::ByteView file);

// Opens the file at `path` as open_kivora does, reading it once; its media are read back from it on demand.
kivora::Result<std::string> open_kivora_path(Opened& opened, const std::string& path);

// Opens the file at `path` as open_kivora_path does, but the result's chat holds only its first `first`
// messages and "rest" tells how many follow; chat_messages hands them over.
kivora::Result<std::string> open_kivora_path_in_pieces(Opened& opened, const std::string& path, std::size_t first);

// Messages [from, from + count) of a memory opened in pieces, as a JSON array (clamped to the chat); fails
// with "memoria no abierta en partes" when no memory with that id was opened so.
kivora::Result<std::string> chat_messages(const Opened& opened, std::string_view id, std::size_t from,
                                          std::size_t count);

// Forgets the memory with that id, if it is loaded. Never fails.
void close_kivora(Opened& opened, std::string_view id);

// Bridge entry: runs the named command with its JSON arguments object. Returns nullopt when the name is not
// one of the memory commands. The success value is a JSON text ("null" for close_kivora); the error is
// the plain text the page shows. Safe to call from several threads at once.
std::optional<kivora::Result<std::string>> handle_memory_command(Opened& opened, std::string_view command,
                                                                 std::string_view args_json);

}  // namespace host
