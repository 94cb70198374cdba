// UTF-8 to and from the UTF-16 that Windows' wide (W) calls take. Windows only.
#pragma once

#include <string>
#include <string_view>

namespace shell::platform {

// Ill-formed input is replaced with U+FFFD, never dropped silently.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

// A variable of the process environment as UTF-8, or empty when unset.
std::string environment_variable(const wchar_t* name);

}  // namespace shell::platform
