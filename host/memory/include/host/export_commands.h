// The commands behind WhatsApp exports kept in the library: reading one export's chat text and file names, and
// opening a kept chat whose media are served from its exports' ZIPs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/opened.h"
#include "kivora/result.h"

namespace host {

// Files and chat text an export may have before it is refused.
inline constexpr std::size_t kMaxExportFiles = 200000;
inline constexpr std::uint64_t kMaxExportChatBytes = std::uint64_t{512} << 20;

// The export at `path` (a ZIP, or a bare chat text when its name ends in ".txt") as the JSON text
// {"chatFile", "text", "media"}: the chat file's name, its text and the other files' base names; or
// {"refused": "no_chat" | "too_many_files" | "chat_too_large"} when it cannot be kept.
kivora::Result<std::string> read_export(const std::string& path);

// Registers under `id` the chat document in the file at `history` (an object with a "messages" array), with its
// media read from the ZIPs at `exports` (a bare text among them has none). Gives the open result of the first
// `first` messages, with `manifest` (a JSON text) as its manifest, the exports' file names as its media and
// "rest" telling how many messages chat_messages still hands over.
kivora::Result<std::string> open_export_entry(Opened& opened, const std::string& id, std::string_view manifest,
                                              const std::string& history, const std::vector<std::string>& exports,
                                              std::size_t first);

// Bridge entry for read_export and open_export_entry; nullopt for any other command name.
std::optional<kivora::Result<std::string>> handle_export_command(Opened& opened, std::string_view command,
                                                                 std::string_view args_json);

}  // namespace host
