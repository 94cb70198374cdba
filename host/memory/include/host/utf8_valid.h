// Strict UTF-8 check (no overlong forms, no surrogates, nothing above U+10FFFF) with a fast path for ASCII runs.
#pragma once

#include "kivora/bytes.h"

namespace host {

bool is_valid_utf8(kivora::ByteView bytes);

}  // namespace host
