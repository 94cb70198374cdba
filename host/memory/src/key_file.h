// Where the master-key file lives on this platform, and reading its first bytes.
//   Linux: $XDG_CONFIG_HOME/kivorachat/master-key (XDG default ~/.config)
//   Windows: %APPDATA%\kivorachat\master-key
#pragma once

#include <cstddef>
#include <optional>

namespace host {

// Reads at most `capacity` bytes from the start of the key file into `buffer` (which the caller wipes); the
// number read, or nullopt when there is no such file or it cannot be opened.
std::optional<std::size_t> read_key_file(char* buffer, std::size_t capacity);

}  // namespace host
