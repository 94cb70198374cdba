// The application's fixed configuration: identity, windows and per-window command permissions.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "shell/assets.h"

namespace shell {

struct AppIdentity {
  std::string product_name;
  std::string version;
  std::string identifier;  // reverse-domain; names the local data folder
};

struct WindowConfig {
  std::string label;
  std::string url;  // a page path served from the embedded assets, e.g. "index.html"
  std::string title;
  int width = 800;
  int height = 600;
  bool center = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool shadow = true;
  bool visible = true;
  bool focus = true;
  bool fullscreen = false;
  bool maximized = false;
  bool transparent = false;
  bool always_on_top = false;
  bool always_on_bottom = false;
  bool skip_taskbar = false;
  // The bridge commands this window may invoke; anything else is refused before it runs.
  std::set<std::string, std::less<>> allowed_commands;
};

struct AppConfig {
  AppIdentity identity;
  std::vector<WindowConfig> windows;
  const AssetTable* assets = nullptr;
};

}  // namespace shell
