#include "host/open_result.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace host {
namespace {

std::string media_names_json(const std::vector<std::string>& names) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartArray();
  for (const auto& name : names) writer.String(name.data(), static_cast<rapidjson::SizeType>(name.size()));
  writer.EndArray();
  return {buffer.GetString(), buffer.GetSize()};
}

// The result with `extra` members after the themes.
std::string spliced_result(const OpenResultParts& parts, std::string_view extra) {
  const std::string media = media_names_json(parts.media);
  std::string themes = "[";
  for (const auto& theme : parts.themes) {
    if (themes.size() > 1) themes += ',';
    themes += kivora::theme_to_json(theme);
  }
  themes += ']';

  std::string result;
  result.reserve(parts.manifest.size() + parts.chat.size() + media.size() + themes.size() + parts.id.size() +
                 extra.size() + 64);
  result.append(R"({"id":")").append(parts.id).append(R"(","manifest":)");
  result.append(parts.manifest).append(R"(,"chat":)");
  result.append(parts.chat).append(R"(,"media":)");
  result.append(media).append(R"(,"themes":)");
  result.append(themes).append(extra).append("}");
  return result;
}

}  // namespace

std::string open_result_json(const OpenResultParts& parts) { return spliced_result(parts, {}); }

std::string open_result_json(const OpenResultParts& parts, std::size_t rest) {
  return spliced_result(parts, R"(,"rest":)" + std::to_string(rest));
}

}  // namespace host
