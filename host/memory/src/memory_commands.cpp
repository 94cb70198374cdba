#include "host/memory_commands.h"

#include "host/command_args.h"
#include "host/memory_loader.h"
#include "host/message_spans.h"

namespace host {

kivora::Result<std::string> open_kivora(Opened& opened, kivora::ByteView file) {
  auto loaded = load_memory(file);
  if (!loaded) return kivora::fail(loaded.error());
  opened.insert(std::move(loaded->id), std::move(loaded->media), std::move(loaded->chat), std::nullopt,
                std::move(loaded->manifest));
  return std::move(loaded->open_result);
}

kivora::Result<std::string> open_kivora_path(Opened& opened, const std::string& path) {
  auto loaded = load_memory_file(path);
  if (!loaded) return kivora::fail(loaded.error());
  opened.insert(std::move(loaded->id), std::move(loaded->media), std::move(loaded->chat), std::nullopt,
                std::move(loaded->manifest));
  return std::move(loaded->open_result);
}

kivora::Result<std::string> open_kivora_path_in_pieces(Opened& opened, const std::string& path, std::size_t first) {
  auto loaded = load_memory_file_in_pieces(path, first);
  if (!loaded) return kivora::fail(loaded.error());
  opened.insert(std::move(loaded->id), std::move(loaded->media), std::move(loaded->chat), std::move(loaded->messages),
                std::move(loaded->manifest));
  return std::move(loaded->open_result);
}

kivora::Result<std::string> chat_messages(const Opened& opened, std::string_view id, std::size_t from,
                                          std::size_t count) {
  const auto entry = opened.find(id);
  if (!entry || !entry->messages) return kivora::fail("memoria no abierta en partes");
  const auto& chat = entry->chat;
  return messages_json({reinterpret_cast<const char*>(chat.data()), chat.size()}, *entry->messages, from, count);
}

void close_kivora(Opened& opened, std::string_view id) { opened.remove(id); }

std::optional<kivora::Result<std::string>> handle_memory_command(Opened& opened, std::string_view command,
                                                                 std::string_view args_json) {
  if (command == "open_kivora") {
    auto data = byte_array_arg(args_json, command, "data");
    if (!data) return kivora::fail(data.error());
    return open_kivora(opened, *data);
  }
  if (command == "open_kivora_path") {
    const auto path = string_arg(args_json, command, "path");
    if (!path) return kivora::fail(path.error());
    return open_kivora_path(opened, *path);
  }
  if (command == "open_kivora_path_in_pieces") {
    const auto path = string_arg(args_json, command, "path");
    if (!path) return kivora::fail(path.error());
    const auto first = count_arg(args_json, command, "first");
    if (!first) return kivora::fail(first.error());
    return open_kivora_path_in_pieces(opened, *path, *first);
  }
  if (command == "chat_messages") {
    const auto id = string_arg(args_json, command, "id");
    if (!id) return kivora::fail(id.error());
    const auto from = count_arg(args_json, command, "from");
    if (!from) return kivora::fail(from.error());
    const auto count = count_arg(args_json, command, "count");
    if (!count) return kivora::fail(count.error());
    return chat_messages(opened, *id, *from, *count);
  }
  if (command == "close_kivora") {
    const auto id = string_arg(args_json, command, "id");
    if (!id) return kivora::fail(id.error());
    close_kivora(opened, *id);
    return kivora::Result<std::string>(std::string("null"));
  }
  return std::nullopt;
}

}  // namespace host
