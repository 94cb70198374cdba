// The one place where the host opens and reads memory files on disk.
#pragma once

#include <memory>
#include <string>

#include "kivora/bytes.h"
#include "kivora/random_access.h"
#include "kivora/result.h"

namespace host {

// The file at `path`, held open: reads go to this descriptor, so the file may be renamed or removed and still
// serves. The failure is "no se pudo leer el archivo: " + the system's text + " (os error N)".
kivora::Result<std::shared_ptr<const kivora::RandomAccess>> open_memory_file(const std::string& path);

// Reads a whole file, with the same failure text.
kivora::Result<kivora::Bytes> read_memory_file(const std::string& path);

}  // namespace host
