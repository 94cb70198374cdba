// The message for a memory file too large for the memory at hand.
#pragma once

namespace kivora {

inline constexpr const char* kOutOfMemory = "memoria insuficiente para abrir el archivo";

}  // namespace kivora
