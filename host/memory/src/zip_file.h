// Opens a ZIP file on disk for minizip by its UTF-8 name, one implementation per platform.
#pragma once

#include <unzip.h>

#include <string>

namespace host {

// The open archive, or nullptr when it cannot be opened or is no ZIP.
unzFile open_zip_file(const std::string& utf8_path);

}  // namespace host
