// app.startup_file: the memory file named on the command line, given to the page once.
#pragma once

#include <optional>
#include <string>

#include "shell/builder.h"

namespace app {

// The first call answers the path (and makes it readable like a file picked in the dialog); later calls
// answer null.
shell::Plugin startup_file_plugin(std::optional<std::string> path);

}  // namespace app
