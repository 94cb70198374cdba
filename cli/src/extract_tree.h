// Writes checked relative files under a folder without following links, one implementation per platform.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kivora/bytes.h"
#include "kivora/result.h"

namespace kivora_cli {

// The folder parts of a file (already checked by safe_relative_parts) and its bytes.
using TreeFile = std::pair<std::vector<std::string>, kivora::ByteView>;

// Creates `directory` and, beneath it, every file's folders and the file itself. A link met on the way (a
// symbolic link, or on Windows a junction) is refused, so nothing lands outside the folder.
kivora::Result<kivora::Ok> write_tree(const std::string& directory, const std::vector<TreeFile>& files);

}  // namespace kivora_cli
