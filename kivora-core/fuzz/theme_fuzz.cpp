// Feeds arbitrary "theme.json" texts to the theme validator, then checks what it accepts:
// the JSON form must parse, keep the member order, and validate again to the same descriptor.
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/bytes.h"
#include "kivora/theme.h"

namespace {

using kivora::PackageMap;
using kivora::SharedBytes;
using kivora::ThemeDescriptor;

// As the unpacking code reads "theme.json".
constexpr unsigned kThemeJsonFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;
// For reading back our own JSON form only. Full precision gives back exactly the doubles that were written,
// so the round trip can demand equality; it is not used on outside input because RapidJSON 1.1.0 reads out of
// bounds in that mode on long runs of fraction digits, which our writer never produces.
constexpr unsigned kReadBackFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag;

// One zero-filled buffer that every fake file is a view into, so large files cost no allocation.
const std::shared_ptr<const kivora::Bytes>& filler() {
  static const auto bytes = std::make_shared<const kivora::Bytes>(std::size_t{2} * 1024 * 1024 + 16);
  return bytes;
}

// Sizes around the scene-file and package limits, chosen by the input so that both sides get reached.
std::size_t pick_size(std::size_t seed) {
  constexpr std::size_t kSizes[] = {0, 100, 524288, 524289, 1600000};
  return kSizes[seed % std::size(kSizes)];
}

void require(bool condition) {
  if (!condition) __builtin_trap();
}

std::string text_of(const rapidjson::Value& value) { return {value.GetString(), value.GetStringLength()}; }

// The string member `name` of `object`, if it is an object holding one.
const rapidjson::Value* string_member(const rapidjson::Value& object, const char* name) {
  if (!object.IsObject()) return nullptr;
  auto it = object.FindMember(name);
  return it != object.MemberEnd() && it->value.IsString() ? &it->value : nullptr;
}

bool same_descriptor(const ThemeDescriptor& a, const ThemeDescriptor& b) {
  if (a.id != b.id || a.label != b.label || a.hint != b.hint || a.defaultPalette != b.defaultPalette ||
      a.metrics != b.metrics || a.palettes.size() != b.palettes.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.palettes.size(); ++i) {
    const auto& p = a.palettes[i];
    const auto& q = b.palettes[i];
    if (p.id != q.id || p.label != q.label || p.appearance != q.appearance || p.colors != q.colors ||
        p.doodleOpacity != q.doodleOpacity) {
      return false;
    }
  }
  return true;
}

PackageMap build_package(const rapidjson::Document& document, const std::uint8_t* data, std::size_t size) {
  PackageMap package;
  package.emplace("theme.json", SharedBytes(kivora::Bytes(data, data + size)));
  if (document.IsObject() && document.HasMember("scene")) {
    std::size_t seed = size;
    for (const char* member : {"html", "css"}) {
      if (const rapidjson::Value* name = string_member(document["scene"], member)) {
        package.insert_or_assign(text_of(*name), SharedBytes(filler(), 0, pick_size(seed)));
      }
      seed /= 5;
    }
  }
  package.emplace("media/extra.bin", SharedBytes(filler(), 0, pick_size(size / 25)));
  return package;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rapidjson::Document document;
  document.Parse<kThemeJsonFlags>(reinterpret_cast<const char*>(data), size);
  if (document.HasParseError()) return 0;

  // The directory follows the descriptor's id so that most inputs get past the id rules.
  const rapidjson::Value* id = string_member(document, "id");
  const std::string directory = id != nullptr ? text_of(*id) : "t";
  const PackageMap package = build_package(document, data, size);

  const auto first = kivora::validate_theme(document, directory, package);
  if (!first) {
    require(!first.error().empty());
    return 0;
  }
  const ThemeDescriptor& theme = first->descriptor;
  require(theme.id == directory);
  require(!theme.palettes.empty() && theme.palettes.size() <= 12);
  require(!theme.scene);

  const std::string json = kivora::theme_to_json(theme);
  rapidjson::Document again;
  again.Parse<kReadBackFlags>(json.data(), json.size());
  require(!again.HasParseError() && again.IsObject() && again.MemberCount() == 7);
  require(again.MemberBegin()->name == "id" && again["scene"].IsNull());

  // The JSON form is itself a valid descriptor (no scene) and must read back to the same theme.
  const auto second = kivora::validate_theme(again, directory, package);
  require(second.ok() && !second->scene_files && same_descriptor(theme, second->descriptor));

  ThemeDescriptor with_scene = theme;
  with_scene.scene = kivora::SceneRecord{std::string(json), text_of(again["label"])};
  const std::string scene_json = kivora::theme_to_json(with_scene);
  rapidjson::Document third;
  third.Parse<kReadBackFlags>(scene_json.data(), scene_json.size());
  require(!third.HasParseError() && third["scene"].IsObject() && text_of(third["scene"]["html"]) == json);
  return 0;
}
