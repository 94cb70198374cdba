// Lenient UTF-8 reading: each invalid sequence (its maximal valid prefix) becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace host {

std::string utf8_lossy(std::string_view bytes);

}  // namespace host
