#include "shell/assets.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint8_t> compress(std::string_view text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  std::size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                                    reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data()));
  out.resize(size);
  return out;
}

TEST(ContentType, ChosenByExtensionInAnyCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"index.html", "text/html; charset=utf-8"},
      {"assets/index-CqHWejiP.js", "text/javascript; charset=utf-8"},
      {"assets/index-mmP2WWjt.css", "text/css; charset=utf-8"},
      {"assets/doodle-tile-Nxv4VBXW.svg", "image/svg+xml"},
      {"assets/nunito-sans-BWQ3gi2K.woff2", "font/woff2"},
      {"favicon-32.png", "image/png"},
      {"ICON.PNG", "image/png"},
      {"favicon.ico", "image/vnd.microsoft.icon"},
      {"manifest.webmanifest", "application/manifest+json"},
      {"data.json", "application/json"},
      {"README", "application/octet-stream"},
      {"archive.tar.gz", "application/octet-stream"},
      {"dir.d/noext", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(shell::content_type_for_path(path), type) << path;
}

TEST(AssetTable, FindsPathsAsTheViewRequestsThem) {
  const std::uint8_t none[] = {0};
  const shell::EmbeddedAsset assets[] = {
      {"index.html", {none, 1}, 1},
      {"assets/app.js", {none, 1}, 1},
  };
  shell::AssetTable table(assets);
  EXPECT_EQ(table.find("/index.html"), &assets[0]);
  EXPECT_EQ(table.find("/"), &assets[0]);
  EXPECT_EQ(table.find(""), &assets[0]);
  EXPECT_EQ(table.find("/index.html?v=1#top"), &assets[0]);
  EXPECT_EQ(table.find("/assets/app.js"), &assets[1]);
  EXPECT_EQ(table.find("//assets/app.js"), &assets[1]);
  EXPECT_EQ(table.find("/assets/missing.js"), nullptr);
  EXPECT_EQ(table.find("/ASSETS/app.js"), nullptr);
  EXPECT_EQ(table.find("/assets/../index.html"), nullptr);
}

TEST(Decompress, RestoresTheOriginalBytes) {
  const std::string page = "<!doctype html><title>KivoraChat</title>" + std::string(5000, 'k');
  const auto packed = compress(page);
  const shell::EmbeddedAsset asset{"index.html", packed, page.size()};
  EXPECT_EQ(shell::decompress(asset), page);

  const shell::EmbeddedAsset wrong_size{"index.html", packed, page.size() - 1};
  EXPECT_EQ(shell::decompress(wrong_size), std::nullopt);
  auto damaged = packed;
  damaged.resize(damaged.size() / 2);
  EXPECT_EQ(shell::decompress(shell::EmbeddedAsset{"index.html", damaged, page.size()}), std::nullopt);
}

}  // namespace
