// The program's arguments: `kivorachat [--automation] [FILE]`, or `--help` / `--version` alone.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool automation = false;
  std::optional<std::string> startup_file;  // absolute
};

// Unknown options are ignored (the WebDriver launcher may add its own); the first other argument is the file,
// made absolute against the working directory. After "--" every argument is a file name.
CommandLine parse_command_line(const std::vector<std::string>& args);

// What `--help` prints: usage, options and the settings the program reads.
std::string help_text();

// What `--version` prints: the product name and the build's version, one line.
std::string version_line();

}  // namespace app
