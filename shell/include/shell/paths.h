// Where the application keeps its data on this platform.
#pragma once

#include <filesystem>
#include <string_view>

namespace shell {

// $XDG_DATA_HOME/<identifier>, or ~/.local/share/<identifier> when XDG_DATA_HOME is unset or relative.
std::filesystem::path local_data_dir(std::string_view identifier);

}  // namespace shell
