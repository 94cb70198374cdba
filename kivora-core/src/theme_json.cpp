/*
 * Streams a theme descriptor into one growing buffer as JSON text. theme_to_json writes the outer
 * object and hands each palette to write_palette; both send names and texts through the two
 * helpers that pass explicit lengths. The RapidJSON writer keeps the nesting state, so a Start
 * call needs its matching End and a key must be followed by exactly one value.
 */
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string_view>

#include "kivora/theme.h"

namespace kivora {

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Texts may hold NUL and anything else; the explicit length keeps them whole and the writer escapes them.
void write_text(JsonWriter& writer, std::string_view text) {
  writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

// A string_view need not end in NUL, so the key's length must go along with its pointer.
void write_key(JsonWriter& writer, std::string_view key) {
  writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
}

void write_palette(JsonWriter& writer, const PaletteRecord& palette) {
  writer.StartObject();
  write_key(writer, "id");
  write_text(writer, palette.id);
  write_key(writer, "label");
  write_text(writer, palette.label);
  write_key(writer, "appearance");
  write_text(writer, palette.appearance);
  write_key(writer, "colors");
  writer.StartObject();
  for (const auto& [key, color] : palette.colors) {
    write_key(writer, key);
    write_text(writer, color);
  }
  writer.EndObject();
  write_key(writer, "doodleOpacity");
  // Must be finite: with its default flags the writer emits no number for NaN or infinity.
  // Palettes accepted by validate_palettes hold 0 to 1.
  writer.Double(palette.doodleOpacity);
  writer.EndObject();
}

}  // namespace

std::string theme_to_json(const ThemeDescriptor& theme) {
  rapidjson::StringBuffer buffer;
  JsonWriter writer(buffer);
  writer.StartObject();
  write_key(writer, "id");
  write_text(writer, theme.id);
  write_key(writer, "label");
  write_text(writer, theme.label);
  write_key(writer, "hint");
  write_text(writer, theme.hint);
  write_key(writer, "palettes");
  writer.StartArray();
  for (const auto& palette : theme.palettes) write_palette(writer, palette);
  writer.EndArray();
  write_key(writer, "defaultPalette");
  write_text(writer, theme.defaultPalette);
  write_key(writer, "metrics");
  writer.StartObject();
  for (const auto& [key, value] : theme.metrics) {
    write_key(writer, key);
    writer.Double(value);
  }
  writer.EndObject();
  write_key(writer, "scene");
  // The key is already written, so both branches must supply a value: an object with both texts,
  // or null.
  if (theme.scene) {
    writer.StartObject();
    write_key(writer, "html");
    write_text(writer, theme.scene->html);
    write_key(writer, "css");
    write_text(writer, theme.scene->css);
    writer.EndObject();
  } else {
    writer.Null();
  }
  writer.EndObject();
  // The size is passed so that a NUL in the buffer could not cut the result short.
  return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace kivora
