// A command-line program's arguments and standard streams as the program means them on every platform.
#pragma once

#include <string>
#include <vector>

namespace shell::platform {

// The arguments as UTF-8. Windows hands main() the ANSI code page's version, where a name like "ñ 😀" is lost;
// there they are read from the wide command line instead.
std::vector<std::string> utf8_arguments(int argc, char** argv);

// Standard output and error write bytes exactly as given (Windows' C runtime would turn "\n" into "\r\n").
void binary_standard_streams();

}  // namespace shell::platform
