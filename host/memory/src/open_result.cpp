#include "host/open_result.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace host {
namespace {

std::string_view as_text(const kivora::Bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string media_names_json(const kivora::UnpackedMemory& memory) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartArray();
  for (const auto& [name, bytes] : memory.media) {
    writer.String(name.data(), static_cast<rapidjson::SizeType>(name.size()));
  }
  writer.EndArray();
  return {buffer.GetString(), buffer.GetSize()};
}

// The result with `chat` spliced in for the chat document and `extra` members after the themes.
std::string spliced_result(std::string_view id, const kivora::UnpackedMemory& memory, std::string_view chat,
                           std::string_view extra) {
  const std::string media = media_names_json(memory);
  std::string themes = "[";
  for (const auto& theme : memory.themes) {
    if (themes.size() > 1) themes += ',';
    themes += kivora::theme_to_json(theme);
  }
  themes += ']';

  std::string result;
  result.reserve(memory.manifest.size() + chat.size() + media.size() + themes.size() + id.size() + extra.size() + 64);
  result.append(R"({"id":")").append(id).append(R"(","manifest":)");
  result.append(as_text(memory.manifest)).append(R"(,"chat":)");
  result.append(chat).append(R"(,"media":)");
  result.append(media).append(R"(,"themes":)");
  result.append(themes).append(extra).append("}");
  return result;
}

}  // namespace

std::string open_result_json(std::string_view id, const kivora::UnpackedMemory& memory) {
  return spliced_result(id, memory, as_text(memory.chat), {});
}

std::string open_result_json(std::string_view id, const kivora::UnpackedMemory& memory, std::string_view chat,
                             std::size_t rest) {
  return spliced_result(id, memory, chat, R"(,"rest":)" + std::to_string(rest));
}

}  // namespace host
