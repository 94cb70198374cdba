#include <cerrno>
#include <cstring>

#include "shell/platform/os_error.h"

namespace shell::platform {

unsigned long last_os_error() { return static_cast<unsigned long>(errno); }

std::string os_error_text(unsigned long code) { return std::strerror(static_cast<int>(code)); }

}  // namespace shell::platform
