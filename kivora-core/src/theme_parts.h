// The sections of a theme descriptor, each checked by its own file in the fixed order of the rules.
#pragma once

#include <rapidjson/document.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kivora/result.h"
#include "kivora/theme.h"

namespace kivora {

using SceneFiles = std::optional<std::pair<std::string, std::string>>;

// `scene` may be nullptr (member absent). Absent or null gives no scene files.
Result<SceneFiles> validate_scene(const rapidjson::Value* scene, const PackageMap& package);

// `palettes` may be nullptr (member absent).
Result<std::vector<PaletteRecord>> validate_palettes(const rapidjson::Value* palettes);

// `metrics` may be nullptr (member absent), which gives no metrics.
Result<std::map<std::string, double>> validate_metrics(const rapidjson::Value* metrics);

// "'<text>'": how member names and file names are quoted in the messages.
inline std::string quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '\'';
  out += text;
  out += '\'';
  return out;
}

}  // namespace kivora
