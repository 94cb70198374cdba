// Writes the seed corpora of the fuzz targets: small containers, memory files and payloads built
// with the packer, one directory per target.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "fuzz_key.h"
#include "kivora/packer.h"

namespace fs = std::filesystem;
using namespace kivora::packer;
using kivora::Bytes;

namespace {

std::string theme_json(const std::string& id, bool scene) {
  std::string json = R"({"id":")" + id + R"(","label":"L","hint":"h","palettes":[{"id":"day","label":"Day",)"
                     R"("appearance":"light","colors":{"wa-bg":"#ffffff","text":"#000000cc"},"doodleOpacity":0.1}],)"
                     R"("defaultPalette":"day","metrics":{"bubble-radius":12})";
  if (scene) json += R"(,"scene":{"html":"scene.html","css":"scene.css"})";
  return json + "}";
}

std::vector<Bytes> payloads() {
  ZipEntry crc = stored("notes.txt", text("n"));
  crc.bad_crc = true;
  ZipEntry utf8{.name = "media/\xC3\xB1\\x.jpg", .data = text("u"), .flags = kFlagUtf8};
  return {
      zip({stored("manifest.json", text("{}")), stored("chat.json", text("{\"messages\":[]}"))}),
      zip({deflated("manifest.json", text(R"({"title":"t"})")), deflated("chat.json", text(R"({"messages":[1,2]})")),
           stored("media/a.jpg", text("jpeg")), deflated("media/sub/b.txt", text("bbbbbbbbbbbb")), utf8,
           stored("media/", {}), stored("themes/t/theme.json", text(theme_json("t", true))),
           deflated("themes/t/scene.html", text("<div>\xFF</div>")), stored("themes/t/scene.css", text("div{}")),
           stored("themes\\u\\theme.json", text(theme_json("u", false))), stored("themes//theme.json", text("[]"))}),
      zip({stored("chat.json", text("c")), crc}),
      zip({}),
  };
}

void write(const fs::path& dir, const std::string& name, const Bytes& bytes) {
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_seeds OUT_DIR\n";
    return 2;
  }
  const fs::path out = argv[1];
  const auto& key = kivora::fuzz::key();

  const std::vector<Bytes> zips = payloads();
  for (std::size_t i = 0; i < zips.size(); ++i) {
    write(out / "zip_fuzz", "payload" + std::to_string(i), zips[i]);
    write(out / "unpack_fuzz", "memory" + std::to_string(i), seal(zips[i], key, 64));
    Bytes framed{static_cast<std::uint8_t>(i * 37)};
    framed.insert(framed.end(), zips[i].begin(), zips[i].end());
    write(out / "stream_fuzz", "payload" + std::to_string(i), framed);
  }

  const std::vector<Bytes> containers = {
      seal(text("hello world"), key, 4),
      seal({}, key),
      ContainerBuilder(key).push(text("a")).push(text("b"), kTagPush).push(text("c"), kTagRekey).push({}, kTagFinal).take(),
      ContainerBuilder(key).push(text("x"), kTagFinal).raw(text("trailing")).take(),
      ContainerBuilder(key).push(text("x")).frame(5, text("short")).take(),
      ContainerBuilder(key).push(text("x"), 9).take(),
  };
  for (std::size_t i = 0; i < containers.size(); ++i) {
    write(out / "decrypt_fuzz", "container" + std::to_string(i), containers[i]);
  }

  for (bool scene : {false, true}) {
    write(out / "theme_fuzz", std::string("theme") + (scene ? "-scene" : ""), text(theme_json("t", scene)));
  }
  return 0;
}
