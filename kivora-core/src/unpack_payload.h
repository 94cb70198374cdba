// The inner-archive stage of unpack_memory, on its own so that tests and fuzzing can feed a
// payload past the container's authentication.
#pragma once

#include "kivora/bytes.h"
#include "kivora/result.h"
#include "kivora/unpack.h"

namespace kivora {

Result<UnpackedMemory> unpack_payload(Bytes payload);

}  // namespace kivora
