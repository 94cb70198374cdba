// Paths from and to the UTF-8 text the page, the command line and our messages use. On Windows a narrow
// std::string given to std::filesystem is read in the ANSI code page, which mangles any non-ASCII name; going
// through char8_t keeps the name on every platform.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace shell::platform {

inline std::filesystem::path utf8_path(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8_text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace shell::platform
