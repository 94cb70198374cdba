// The open that reads a file once against the open that holds it whole, on arbitrary payloads sealed into
// containers of small frames: both must fail with the same text or give the same contents.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_key.h"
#include "kivora/streamed_memory.h"
#include "kivora/unpack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kivora;
  if (size == 0) return 0;
  // The first byte picks the frame size, so that entries and records straddle frames in every way.
  const std::size_t frame = 1 + data[0] * 3u;
  auto file = std::make_shared<const Bytes>(packer::seal(ByteView(data + 1, size - 1), fuzz::key(), frame));
  const auto whole = unpack_memory(*file, fuzz::key());
  const auto streamed = stream_memory(std::make_shared<BytesAccess>(file), fuzz::key());
  if (whole.ok() != streamed.ok()) __builtin_trap();
  if (!whole.ok()) {
    if (whole.error() != streamed.error()) __builtin_trap();
    return 0;
  }
  if (whole->manifest != streamed->manifest || whole->chat != streamed->chat) __builtin_trap();
  if (whole->themes.size() != streamed->themes.size() || whole->media.size() != streamed->media.size()) __builtin_trap();
  auto place = streamed->media.begin();
  for (const auto& [name, bytes] : whole->media) {
    if (place->first != name) __builtin_trap();
    const auto read = streamed->read_media(place->second, 0, bytes.size());
    if (!read.ok() || !std::equal(read->begin(), read->end(), bytes.view().begin(), bytes.view().end())) {
      __builtin_trap();
    }
    ++place;
  }
  return 0;
}
