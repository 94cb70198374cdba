#include "host/memory_commands.h"

#include "host/command_args.h"
#include "host/memory_loader.h"

namespace host {

kivora::Result<std::string> open_kivora(Opened& opened, kivora::ByteView file) {
  auto loaded = load_memory(file);
  if (!loaded) return kivora::fail(loaded.error());
  opened.insert(std::move(loaded->id), std::move(loaded->memory));
  return std::move(loaded->open_result);
}

kivora::Result<std::string> open_kivora_path(Opened& opened, const std::string& path) {
  const auto file = read_memory_file(path);
  if (!file) return kivora::fail(file.error());
  return open_kivora(opened, *file);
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
  if (command == "close_kivora") {
    const auto id = string_arg(args_json, command, "id");
    if (!id) return kivora::fail(id.error());
    close_kivora(opened, *id);
    return kivora::Result<std::string>(std::string("null"));
  }
  return std::nullopt;
}

}  // namespace host
