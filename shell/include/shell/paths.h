// Where the application keeps its data on this platform.
#pragma once

#include <filesystem>
#include <string_view>

namespace shell {

// Linux: $XDG_DATA_HOME/<identifier>, or ~/.local/share/<identifier> when XDG_DATA_HOME is unset or relative.
// Windows: %LOCALAPPDATA%\<identifier> (the known Local AppData folder when the variable is unset).
std::filesystem::path local_data_dir(std::string_view identifier);

}  // namespace shell
