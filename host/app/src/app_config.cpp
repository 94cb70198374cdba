#include "app/app_config.h"

#include <string>

#include "host/version.h"

namespace app {

shell::AllowList main_window_commands() {
  return {
      "open_kivora",       "open_kivora_path",  "close_kivora",     "open_kivora_path_in_pieces",
      "chat_messages",     "media_server_url",  "app.startup_file",  "read_export",      "open_export_entry",
      "book_start",        "book_progress",     "book_cancel",      "book_save",        "open_with_default",
      "dialog.open",       "dialog.ask",        "dialog.save",      "fs.exists",        "fs.read_text_file",
      "fs.write_text_file", "fs.read_file",     "fs.write_file",    "fs.mkdir",
      "fs.copy_file",      "fs.remove",         "path.app_local_data_dir", "path.join",
  };
}

kivora::Result<shell::AppConfig> build_config(const shell::AssetTable& page) {
  if (!page.find("/index.html")) return kivora::fail("the embedded page has no index.html");

  shell::WindowConfig main;
  main.label = "main";
  main.url = "index.html";
  main.title = "KivoraChat";
  main.width = 800;
  main.height = 600;
  main.center = false;
  main.resizable = main.maximizable = main.minimizable = main.closable = true;
  main.decorations = main.shadow = true;
  main.visible = main.focus = true;
  main.fullscreen = main.maximized = main.transparent = false;
  main.always_on_top = main.always_on_bottom = main.skip_taskbar = false;
  main.allowed_commands = main_window_commands();

  shell::AppConfig config;
  config.identity = {std::string(host::kProductName), std::string(host::kVersion), kIdentifier};
  config.windows.push_back(std::move(main));
  config.assets = &page;
  return config;
}

}  // namespace app
