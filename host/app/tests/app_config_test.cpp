#include "app/app_config.h"

#include <gtest/gtest.h>

namespace {

const std::uint8_t kByte[] = {0};
const shell::EmbeddedAsset kPage[] = {{"index.html", {kByte, 1}, 1}, {"assets/index.js", {kByte, 1}, 1}};
const shell::EmbeddedAsset kNoIndex[] = {{"assets/index.js", {kByte, 1}, 1}};

TEST(AppConfig, DescribesTheOneMainWindow) {
  const shell::AssetTable page(kPage);
  auto config = app::build_config(page);
  ASSERT_TRUE(config.ok()) << config.error();
  EXPECT_EQ(config->identity.product_name, "KivoraChat");
  EXPECT_EQ(config->identity.version, "0.1.0");
  EXPECT_EQ(config->identity.identifier, "app.kivorachat.desktop");
  EXPECT_EQ(config->assets, &page);
  ASSERT_EQ(config->windows.size(), 1u);
  const auto& w = config->windows.front();
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.title, "KivoraChat");
  EXPECT_EQ(std::pair(w.width, w.height), std::pair(800, 600));
  const std::pair<const char*, bool> flags[] = {
      {"center", w.center},           {"resizable", w.resizable},         {"maximizable", w.maximizable},
      {"minimizable", w.minimizable}, {"closable", w.closable},           {"decorations", w.decorations},
      {"shadow", w.shadow},           {"visible", w.visible},             {"focus", w.focus},
      {"fullscreen", w.fullscreen},   {"maximized", w.maximized},         {"transparent", w.transparent},
      {"always_on_top", w.always_on_top}, {"always_on_bottom", w.always_on_bottom},
      {"skip_taskbar", w.skip_taskbar},
  };
  const std::set<std::string> on{"resizable", "maximizable", "minimizable", "closable",
                                 "decorations", "shadow",    "visible",     "focus"};
  for (const auto& [name, value] : flags) EXPECT_EQ(value, on.contains(name)) << name;
}

TEST(AppConfig, TheMainWindowMayInvokeExactlyTheCommandsThePageUses) {
  const shell::AllowList expected{
      "open_kivora", "open_kivora_path", "close_kivora", "open_kivora_path_in_pieces", "chat_messages",
      "media_server_url", "app.startup_file", "read_export", "open_export_entry", "book_start", "book_progress",
      "book_cancel", "book_save", "open_with_default", "dialog.open", "dialog.ask",
      "dialog.save", "fs.exists", "fs.read_text_file", "fs.write_text_file", "fs.read_file", "fs.write_file", "fs.mkdir",
      "fs.copy_file", "fs.remove", "path.app_local_data_dir", "path.join"};
  const shell::AssetTable page(kPage);
  auto config = app::build_config(page);
  ASSERT_TRUE(config.ok());
  EXPECT_EQ(config->windows.front().allowed_commands, expected);
  // No message dialogs, nothing outside the table.
  for (const char* absent : {"dialog.message", "fs.rename", "shell.open"}) {
    EXPECT_FALSE(config->windows.front().allowed_commands.contains(absent)) << absent;
  }
}

TEST(AppConfig, FailsWithoutAnIndexPage) {
  const shell::AssetTable page(kNoIndex);
  auto config = app::build_config(page);
  ASSERT_FALSE(config.ok());
  EXPECT_EQ(config.error(), "the embedded page has no index.html");
}

}  // namespace
