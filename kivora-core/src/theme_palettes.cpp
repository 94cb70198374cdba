/*
 * Checks the palette list of a theme and converts it into records. validate_palettes walks the
 * entries in order and passes one SeenPalettes through all read_palette calls, which is how a
 * later entry is compared with the earlier ones. The first broken rule ends the walk and its
 * message becomes the result, so callers get either the whole list or none of it.
 */
#include <algorithm>
#include <array>
#include <string>

#include "json_members.h"
#include "theme_parts.h"
#include "theme_rules.h"

namespace kivora {

namespace {

// The only member names an entry may have. A new palette field must be added here as well as read
// in read_palette, or entries that use it are refused as unknown.
constexpr std::array<std::string_view, 5> kPaletteMembers = {"id", "label", "appearance", "colors", "doodleOpacity"};

// What two entries may not share: their colours and their opacity as shortest decimal text.
struct PaletteLook {
  std::map<std::string, std::string> colors;
  std::string opacity;
  // Equality is memberwise: both the colour map and the opacity text must match. Ids and labels
  // play no part.
  bool operator==(const PaletteLook&) const = default;
};

// What earlier entries of the same list left behind for the later ones to be checked against.
struct SeenPalettes {
  std::vector<std::string> ids;
  std::vector<PaletteLook> looks;
};

// The `at` text, such as "#2", only serves the messages. A null `colors` means the member is
// absent and is refused, so a record that passes holds at least one colour.
Result<std::map<std::string, std::string>> read_colors(const rapidjson::Value* colors, const std::string& at) {
  if (colors == nullptr || !colors->IsObject()) return fail("colors debe ser un objeto en la paleta " + at);
  const JsonMembers members(*colors);
  if (members.empty()) return fail("colors no puede estar vacío en la paleta " + at);

  std::map<std::string, std::string> values;
  for (const auto& [key, value] : members) {
    if (!is_color_key(key)) {
      return fail("clave de color fuera de la lista blanca en la paleta " + at + ": " + quoted(key));
    }
    if (!value->IsString()) return fail("el color debe ser texto");
    if (!is_color_text(json_text(*value))) {
      return fail("el color de " + quoted(key) + " debe ser #rrggbb en minúsculas");
    }
    values.emplace(key, json_text(*value));
  }
  return values;
}

// Checks run in a fixed order, which decides the message when an entry breaks several rules. `n`
// counts from 0, so the first palette is called "#0" in the messages. `seen` is updated as a side
// effect.
Result<PaletteRecord> read_palette(const rapidjson::Value& entry, std::size_t n, SeenPalettes& seen) {
  const std::string at = "#" + std::to_string(n);
  if (!entry.IsObject()) return fail("la entrada de paleta " + at + " debe ser un objeto");

  const JsonMembers members(entry);
  for (const auto& member : members) {
    // Unknown names are refused before any value is read, so a misspelt member is reported by its
    // name and not as a missing one.
    if (std::ranges::find(kPaletteMembers, member.name) == kPaletteMembers.end()) {
      return fail("clave desconocida en la paleta " + at + ": " + quoted(member.name));
    }
  }

  PaletteRecord record;
  const rapidjson::Value* id = members.find("id");
  if (id == nullptr || !id->IsString()) return fail("falta id en la paleta " + at);
  record.id = json_text(*id);
  if (!is_theme_id(record.id)) return fail("id de paleta inválido en la entrada " + at);
  if (std::ranges::find(seen.ids, record.id) != seen.ids.end()) {
    return fail("id de paleta repetido: " + quoted(record.id));
  }
  // Recorded now, so a repeat is caught even when this entry fails a later rule.
  seen.ids.push_back(record.id);

  const rapidjson::Value* label = members.find("label");
  if (label == nullptr || !label->IsString()) return fail("label inválido en la paleta " + at);
  record.label = json_text(*label);
  // The limit counts code points, not bytes: 32 times "ñ" takes 64 bytes and still passes.
  const std::size_t label_chars = count_code_points(record.label);
  if (label_chars == 0 || label_chars > kMaxLabelChars) return fail("label inválido en la paleta " + at);

  const rapidjson::Value* appearance = members.find("appearance");
  if (appearance == nullptr || !appearance->IsString() ||
      (json_text(*appearance) != "light" && json_text(*appearance) != "dark")) {
    return fail("appearance de la paleta " + at + " debe ser 'light' o 'dark'");
  }
  record.appearance = json_text(*appearance);

  auto colors = read_colors(members.find("colors"), at);
  if (!colors) return fail(colors.error());
  record.colors = std::move(*colors);

  const rapidjson::Value* opacity = members.find("doodleOpacity");
  if (opacity == nullptr || !opacity->IsNumber()) {
    return fail("doodleOpacity de la paleta " + at + " debe ser un número");
  }
  record.doodleOpacity = opacity->GetDouble();
  if (!within(record.doodleOpacity, 0, 1)) return fail("doodleOpacity de la paleta " + at + " debe estar entre 0 y 1");

  // Opacities written as 0.05 and 0.050 both become "0.05", so with equal colours the second
  // palette is refused even if its id and label differ.
  PaletteLook look{record.colors, shortest_decimal(record.doodleOpacity)};
  if (std::ranges::find(seen.looks, look) != seen.looks.end()) {
    return fail("dos paletas son idénticas en colors y doodleOpacity (entrada " + at + ")");
  }
  seen.looks.push_back(std::move(look));
  return record;
}

}  // namespace

Result<std::vector<PaletteRecord>> validate_palettes(const rapidjson::Value* palettes) {
  if (palettes == nullptr || !palettes->IsArray()) return fail("palettes debe ser una lista");
  // An empty list is refused, so a validated theme has at least one palette for defaultPalette to
  // name.
  if (palettes->Empty() || palettes->Size() > kMaxPalettes) return fail("palettes debe tener entre 1 y 12 entradas");

  std::vector<PaletteRecord> records;
  SeenPalettes seen;
  for (rapidjson::SizeType n = 0; n < palettes->Size(); ++n) {
    auto record = read_palette((*palettes)[n], n, seen);
    if (!record) return fail(record.error());
    records.push_back(std::move(*record));
  }
  return records;
}

}  // namespace kivora
