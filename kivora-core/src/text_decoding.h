// Byte sequences to UTF-8 text, never refusing input.
#pragma once

#include <string>

#include "kivora/bytes.h"

namespace kivora {

// UTF-8 in, UTF-8 out: every maximal invalid subsequence becomes one U+FFFD.
std::string decode_utf8_lenient(ByteView bytes);

// Code page 437 (the ZIP default for names without the UTF-8 flag) to UTF-8.
std::string decode_cp437(ByteView bytes);

}  // namespace kivora
