#include "theme_loading.h"

#include <rapidjson/document.h>

#include "text_decoding.h"

namespace kivora {
namespace {

// Exactly one JSON value with only white space after it; strings must be valid UTF-8; the
// iterative parser keeps deeply nested input off the call stack.
constexpr unsigned kThemeJsonFlags =
    rapidjson::kParseDefaultFlags | rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;

std::string decode_file(const SharedBytes& bytes) { return decode_utf8_lenient(bytes.view()); }

}  // namespace

std::optional<ThemeDescriptor> load_theme(const std::string& directory, const PackageMap& package) {
  const auto descriptor_file = package.find("theme.json");
  if (descriptor_file == package.end()) return std::nullopt;
  const ByteView json = descriptor_file->second.view();
  rapidjson::Document document;
  document.Parse<kThemeJsonFlags>(json.empty() ? "" : reinterpret_cast<const char*>(json.data()), json.size());
  if (document.HasParseError()) return std::nullopt;

  auto validated = validate_theme(document, directory, package);
  if (!validated) return std::nullopt;
  ThemeDescriptor theme = std::move(validated->descriptor);
  if (const auto& files = validated->scene_files) {
    const auto html = package.find(files->first);
    const auto css = package.find(files->second);
    if (html != package.end() && css != package.end()) {
      theme.scene = SceneRecord{decode_file(html->second), decode_file(css->second)};
    }
  }
  return theme;
}

}  // namespace kivora
