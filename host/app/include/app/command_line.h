// The program's arguments: `kivorachat [--automation] [FILE]`.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
  bool automation = false;
  std::optional<std::string> startup_file;  // absolute
};

// Unknown options are ignored (the WebDriver launcher may add its own); the first other argument is the file,
// made absolute against the working directory. After "--" every argument is a file name.
CommandLine parse_command_line(const std::vector<std::string>& args);

}  // namespace app
