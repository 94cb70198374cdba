// The file names Windows will not keep as plain names in a folder. Pure text rules, compiled everywhere so that
// they are tested everywhere; the Windows build applies them where a name from a memory or the page becomes a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell::platform {

// Why `component` (one path segment, no separators) cannot be a plain file name on Windows, or nullopt: a
// drive letter or alternate data stream (any ':'), a reserved device name (CON, PRN, AUX, NUL, COM0-9, LPT0-9,
// CONIN$, CONOUT$, also with an extension), a trailing dot or space, a character Windows refuses (<>"|?* and
// control characters).
std::optional<std::string> windows_name_fault(std::string_view component);

// `component` changed as little as possible into a name without a fault: refused characters become '_',
// trailing dots and spaces are dropped, and a reserved device name gets a leading '_'.
std::string windows_safe_name(std::string_view component);

}  // namespace shell::platform
