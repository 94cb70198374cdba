// Container decryption on arbitrary bytes: every input ends in a payload or a message.
#include <cstddef>
#include <cstdint>

#include "fuzz_key.h"
#include "kivora/container.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto result = kivora::decrypt_container(kivora::ByteView(data, size), kivora::fuzz::key());
  if (!result.ok() && result.error().empty()) __builtin_trap();
  return 0;
}
