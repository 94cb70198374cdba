// KivoraChat's fixed configuration: identity, the one window `main` and the commands it may invoke.
#pragma once

#include "kivora/result.h"
#include "shell/commands.h"
#include "shell/config.h"

namespace app {

inline constexpr const char* kIdentifier = "app.kivorachat.desktop";

// The memory commands of the host and the plugin commands the page uses.
shell::AllowList main_window_commands();

// Builds the configuration over the embedded page; fails when the page has no index.html.
kivora::Result<shell::AppConfig> build_config(const shell::AssetTable& page);

}  // namespace app
