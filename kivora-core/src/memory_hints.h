// Hints to the operating system about large buffers. They change speed only, never results.
#pragma once

#include <cstddef>

namespace kivora {

// Asks for huge pages under a large buffer that is about to be written once from start to end:
// a 200 MB payload otherwise costs ~50,000 page faults, more time than decrypting it.
void advise_sequential_fill(void* data, std::size_t size);

}  // namespace kivora
