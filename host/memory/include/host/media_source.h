// Where an open memory's media come from: a kept memory file, an export ZIP on disk, bytes in memory. The
// registry, the kivora:// scheme and the local media server read media only through this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kivora/bytes.h"
#include "kivora/result.h"

namespace host {

class MediaSource {
 public:
  virtual ~MediaSource() = default;

  // Every media name, in ascending byte-wise order.
  virtual const std::vector<std::string>& names() const = 0;
  // The size in bytes of the named file, or nothing when there is no such file.
  virtual std::optional<std::uint64_t> size(std::string_view name) const = 0;
  // Up to `length` bytes of the named file from `offset` (fewer at its end, none past it), or a failure text.
  // Safe to call from several threads at once.
  virtual kivora::Result<kivora::Bytes> read(std::string_view name, std::uint64_t offset,
                                             std::size_t length) const = 0;
};

}  // namespace host
