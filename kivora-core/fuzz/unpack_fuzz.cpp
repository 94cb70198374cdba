// The whole open on arbitrary bytes, with the key the seed corpus was sealed with.
#include <cstddef>
#include <cstdint>

#include "fuzz_key.h"
#include "kivora/unpack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto result = kivora::unpack_memory(kivora::ByteView(data, size), kivora::fuzz::key());
  if (!result.ok() && result.error().empty()) __builtin_trap();
  return 0;
}
