// The operating system's own text for an error code: strerror on POSIX, FormatMessageW on Windows (an errno
// value means nothing to a Windows call, and GetLastError's codes are not errno values).
#pragma once

#include <string>

namespace shell::platform {

// errno on POSIX, GetLastError() on Windows.
unsigned long last_os_error();

// The system's message for `code` as UTF-8, without a trailing line break or full stop.
std::string os_error_text(unsigned long code);

// "<system message> (os error <code>)".
inline std::string os_error_detail(unsigned long code) {
  return os_error_text(code) + " (os error " + std::to_string(code) + ")";
}

}  // namespace shell::platform
