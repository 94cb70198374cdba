// Opening a file with the application the desktop associates with its type.
#pragma once

#include <string>

namespace shell {

// Starts the default application for the file at `path`; false when there is none or it could not start.
bool open_with_default_application(const std::string& path);

}  // namespace shell
