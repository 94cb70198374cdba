/*
 * Turns the arguments into a CommandLine in a single pass and supplies the texts for help and
 * version. Parsing never fails: what it does not recognise is skipped, and the caller decides
 * which flag wins.
 */
#include "app/command_line.h"

#include <filesystem>
#include <system_error>

#include "host/version.h"

namespace app {

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine line;
  bool options_done = false;
  for (const auto& arg : args) {
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && (arg == "--help" || arg == "-h")) {
      line.help = true;
    } else if (!options_done && arg == "--version") {
      line.version = true;
    } else if (!options_done && arg == "--automation") {
      line.automation = true;
    } else if (!options_done && arg.starts_with("-")) {
      // Has to follow the known options. A file whose name starts with a dash is skipped here too,
      // unless it comes after "--".
      continue;
    } else if (!line.startup_file && !arg.empty()) {
      // The file need not exist. Started in /data/in, "../b/x.kivora" becomes "/data/b/x.kivora";
      // if the working directory cannot be determined, the argument is kept as given. Further file
      // names are ignored.
      std::error_code ec;
      auto absolute = std::filesystem::absolute(arg, ec);
      line.startup_file = ec ? arg : absolute.lexically_normal().string();
    }
  }
  return line;
}

std::string help_text() {
  return "Usage: kivorachat [OPTION]... [FILE]\n"
         "Read chat memories: encrypted .kivora archives of one conversation, kept in a library.\n"
         "\n"
         "FILE, a .kivora memory file, is opened at start and added to the library.\n"
         "\n"
         "  -h, --help      display this help and exit\n"
         "      --version   output version information and exit\n"
         "      --automation\n"
         "                  let a WebDriver session (WebKitWebDriver) drive the window; for automated tests\n"
         "\n"
         "Memory files are opened with one 32-byte master key, 64 hexadecimal characters in the environment\n"
         "variable KIVORA_MASTER_KEY, or else on the first line of $XDG_CONFIG_HOME/kivorachat/master-key\n"
         "(~/.config/kivorachat/master-key).\n";
}

std::string version_line() { return std::string(host::kProductName) + " " + std::string(host::kVersion) + "\n"; }

}  // namespace app
