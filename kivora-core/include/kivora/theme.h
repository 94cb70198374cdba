// Validation of carried theme packages and the theme descriptor they become.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "kivora/bytes.h"
#include "kivora/result.h"

namespace kivora {

struct PaletteRecord {
  std::string id;
  std::string label;
  std::string appearance;                    // "light" or "dark"
  std::map<std::string, std::string> colors;  // colour key -> colour text, ordered by key
  double doodleOpacity = 0;
};

struct SceneRecord {
  std::string html;
  std::string css;
};

struct ThemeDescriptor {
  std::string id;
  std::string label;
  std::string hint;
  std::vector<PaletteRecord> palettes;
  std::string defaultPalette;
  std::map<std::string, double> metrics;  // metric key -> value, ordered by key
  std::optional<SceneRecord> scene;
};

// File path inside the package -> bytes, in byte-wise order of path.
using PackageMap = std::map<std::string, SharedBytes>;

struct ValidatedTheme {
  ThemeDescriptor descriptor;  // scene left empty; the caller fills it
  // (html file name, css file name) as written in the descriptor, when it declares a scene.
  std::optional<std::pair<std::string, std::string>> scene_files;
};

// The colour and metric vocabularies shared with the page.
extern const std::vector<std::string_view> kColorKeys;
extern const std::vector<std::string_view> kMetricKeys;

// Checks a parsed "theme.json" against its package. Stops at the first broken rule and returns its message.
// Parse with kParseValidateEncodingFlag: the JSON form copies texts as they are, so they must be UTF-8.
Result<ValidatedTheme> validate_theme(const rapidjson::Value& descriptor, std::string_view directory,
                                      const PackageMap& package);

// The descriptor's JSON form as sent to the page (members in the fixed order; scene null when absent).
std::string theme_to_json(const ThemeDescriptor& theme);

}  // namespace kivora
