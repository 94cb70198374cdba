// libsodium must be initialised once before use; sodium_init is thread-safe and idempotent.
#pragma once

namespace kivora {

bool sodium_ready();

}  // namespace kivora
