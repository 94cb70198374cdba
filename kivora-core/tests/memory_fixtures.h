// Small builders shared by the archive and unpack tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kivora/bytes.h"
#include "kivora/packer.h"

namespace kivora::fixtures {

using packer::deflated;
using packer::stored;
using packer::text;
using packer::ZipEntry;

inline const MasterKey& key() {
  static const MasterKey k = packer::test_key(3);
  return k;
}

inline std::string str(ByteView bytes) { return std::string(bytes.begin(), bytes.end()); }
inline std::string str(const SharedBytes& bytes) { return str(bytes.view()); }

// A descriptor that the theme validation accepts for directory `id`, optionally with a scene
// made of "scene.html" and "scene.css".
inline std::string theme_json(std::string_view id, bool with_scene = false) {
  std::string json = R"({"id":")" + std::string(id) + R"(","label":"Theme )" + std::string(id) +
                     R"(","palettes":[{"id":"day","label":"Day","appearance":"light","colors":{"wa-bg":"#ffffff"},)"
                     R"("doodleOpacity":0.1}],"defaultPalette":"day")";
  if (with_scene) json += R"(,"scene":{"html":"scene.html","css":"scene.css"})";
  return json + "}";
}

inline std::vector<ZipEntry> with_basics(std::vector<ZipEntry> entries) {
  entries.insert(entries.begin(), {stored("manifest.json", text(R"({"title":"t"})")),
                                   deflated("chat.json", text(R"({"messages":[]})"))});
  return entries;
}

inline Bytes memory_file(const std::vector<ZipEntry>& entries, std::size_t frame_size = 4096) {
  return packer::seal(packer::zip(entries), key(), frame_size);
}

}  // namespace kivora::fixtures
