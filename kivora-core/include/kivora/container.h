// Decryption of the .kivora container: the master key unwraps the file's data key, which opens
// the chunk stream into the payload (the inner ZIP archive).
#pragma once

#include "kivora/bytes.h"
#include "kivora/master_key.h"
#include "kivora/result.h"

namespace kivora {

// Pure; safe to call from several threads at once. Every key copy is wiped on every path.
Result<Bytes> decrypt_container(ByteView file, const MasterKey& master_key);

}  // namespace kivora
