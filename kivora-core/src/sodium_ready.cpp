#include "sodium_ready.h"

#include <sodium.h>

namespace kivora {

bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace kivora
