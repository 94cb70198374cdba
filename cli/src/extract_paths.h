// Which media names may become files under the extraction folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kivora/result.h"

namespace kivora_cli {

// The folder parts of a media name split at "/", or why it would not stay inside the folder: absolute names,
// empty, "." or ".." parts, backslashes and NUL bytes are refused; on Windows also any part that
// windows_name_fault finds (drive letters, streams, device names, trailing dots and spaces).
kivora::Result<std::vector<std::string>> safe_relative_parts(std::string_view name);

}  // namespace kivora_cli
