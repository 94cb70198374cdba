#include "app/command_line.h"

#include <filesystem>
#include <system_error>

namespace app {

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine line;
  bool options_done = false;
  for (const auto& arg : args) {
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg == "--automation") {
      line.automation = true;
    } else if (!options_done && arg.starts_with("-")) {
      continue;
    } else if (!line.startup_file && !arg.empty()) {
      std::error_code ec;
      auto absolute = std::filesystem::absolute(arg, ec);
      line.startup_file = ec ? arg : absolute.lexically_normal().string();
    }
  }
  return line;
}

}  // namespace app
