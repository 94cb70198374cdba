/*
 * Validates a parsed theme descriptor against its directory name and its package, and builds the
 * typed result. validate_theme checks the simple texts itself and delegates the scene, palettes
 * and metrics to their own validators, passing their messages on unchanged. The order is fixed and
 * the first failure wins. The scene comes back only as a pair of file names in scene_files;
 * reading those files is left to the caller.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "json_members.h"
#include "kivora/theme.h"
#include "theme_parts.h"
#include "theme_rules.h"

namespace kivora {

namespace {

// Any other top-level name makes the descriptor invalid, so a new member has to be listed here
// too.
constexpr std::array<std::string_view, 7> kDescriptorMembers = {
    "id", "label", "hint", "scene", "palettes", "defaultPalette", "metrics",
};

bool is_label(std::string_view text) {
  const std::size_t chars = count_code_points(text);
  return chars >= 1 && chars <= kMaxLabelChars;
}

// Sizes are the stored lengths; nothing is read. Stops adding once past the limit.
bool package_within_limit(const PackageMap& package) {
  // Every file of the package counts, including those the scene does not name. A total of exactly
  // 2 MiB passes.
  std::uint64_t total = 0;
  for (const auto& [path, bytes] : package) {
    total += bytes.size();
    if (total > kMaxPackageBytes) return false;
  }
  return true;
}

}  // namespace

Result<ValidatedTheme> validate_theme(const rapidjson::Value& descriptor, std::string_view directory,
                                      const PackageMap& package) {
  // The member view is built on an object, so this check must precede it.
  if (!descriptor.IsObject()) return fail("el descriptor no es un objeto");
  const JsonMembers members(descriptor);
  for (const auto& member : members) {
    if (std::ranges::find(kDescriptorMembers, member.name) == kDescriptorMembers.end()) {
      return fail("clave desconocida en el descriptor: " + quoted(member.name));
    }
  }

  ValidatedTheme result;
  ThemeDescriptor& theme = result.descriptor;

  const rapidjson::Value* id = members.find("id");
  if (id == nullptr || !id->IsString()) return fail("falta id");
  theme.id = json_text(*id);
  if (!is_theme_id(theme.id)) return fail("id inválido");
  // The comparison is exact, so a theme with id "night" is accepted only from the directory
  // "night".
  if (theme.id != directory) {
    return fail("id " + quoted(theme.id) + " no coincide con su directorio " + quoted(directory));
  }

  const rapidjson::Value* label = members.find("label");
  if (label == nullptr || !label->IsString() || !is_label(json_text(*label))) return fail("label inválido");
  theme.label = json_text(*label);

  // A hint that is not a string counts as no hint at all.
  if (const rapidjson::Value* hint = members.find("hint"); hint != nullptr && hint->IsString()) {
    theme.hint = json_text(*hint);
  }
  // Only the upper limit applies: an empty hint passes, while an empty label does not.
  if (count_code_points(theme.hint) > kMaxHintChars) return fail("hint inválido");

  auto scene_files = validate_scene(members.find("scene"), package);
  if (!scene_files) return fail(scene_files.error());
  result.scene_files = std::move(*scene_files);

  if (!package_within_limit(package)) return fail("el directorio del tema excede 2 MiB");

  auto palettes = validate_palettes(members.find("palettes"));
  if (!palettes) return fail(palettes.error());
  theme.palettes = std::move(*palettes);

  const rapidjson::Value* default_palette = members.find("defaultPalette");
  if (default_palette == nullptr || !default_palette->IsString()) return fail("falta defaultPalette");
  theme.defaultPalette = json_text(*default_palette);
  // Compares the name with the id of each record, so the palettes must already be stored. The ids
  // are unique, which makes the match unambiguous.
  if (std::ranges::find(theme.palettes, theme.defaultPalette, &PaletteRecord::id) == theme.palettes.end()) {
    return fail("defaultPalette debe nombrar el id de una entrada de palettes");
  }

  auto metrics = validate_metrics(members.find("metrics"));
  if (!metrics) return fail(metrics.error());
  theme.metrics = std::move(*metrics);

  return result;
}

}  // namespace kivora
