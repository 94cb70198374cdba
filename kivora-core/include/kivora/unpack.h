// The public entry of the core: a memory file's bytes and the master key in, its contents out.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kivora/bytes.h"
#include "kivora/master_key.h"
#include "kivora/result.h"
#include "kivora/theme.h"

namespace kivora {

struct UnpackedMemory {
  Bytes manifest;
  Bytes chat;
  std::map<std::string, SharedBytes> media;  // media name -> bytes, ascending byte-wise order
  std::vector<ThemeDescriptor> themes;       // valid carried themes, by directory name
};

// Pure; no I/O, no global state; safe to call from several threads at once.
Result<UnpackedMemory> unpack_memory(ByteView file, const MasterKey& master_key);

}  // namespace kivora
