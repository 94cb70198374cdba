// The inner-archive stage on arbitrary payloads, past the container's authentication: ZIP
// parsing, name decoding, classification, theme parsing and validation.
#include <cstddef>
#include <cstdint>

#include "unpack_payload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto result = kivora::unpack_payload(kivora::Bytes(data, data + size));
  if (result.ok()) {
    // Media views must lie inside live memory: touch both ends so that ASan checks them.
    volatile std::uint8_t sink = 0;
    for (const auto& [name, bytes] : result->media) {
      if (!bytes.empty()) sink = static_cast<std::uint8_t>(bytes.view().front() ^ bytes.view().back());
    }
    (void)sink;
  } else if (result.error().empty()) {
    __builtin_trap();
  }
  return 0;
}
