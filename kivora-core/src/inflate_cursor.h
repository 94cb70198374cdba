// Reading a deflated media file by ranges. Deflate can only be read from its start, so an inflater is kept
// where each read stopped: a player reading a file front to back costs one pass, not one pass per range.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

#include "kivora/bytes.h"
#include "kivora/random_access.h"
#include "kivora/result.h"
#include "kivora/streamed_memory.h"

namespace kivora {

class InflateCursor {
 public:
  explicit InflateCursor(const MediaLocation& media);
  ~InflateCursor();
  InflateCursor(const InflateCursor&) = delete;
  InflateCursor& operator=(const InflateCursor&) = delete;

  bool reads(const MediaLocation& media) const { return ok_ && media.data_offset == media_.data_offset; }
  // Bytes of the inflated file given so far (or skipped).
  std::uint64_t position() const { return produced_; }
  // [offset, offset + length) of the inflated file; `offset` is at or after position().
  Result<Bytes> read(const RandomAccess& payload, std::uint64_t offset, std::size_t length);

 private:
  MediaLocation media_;
  z_stream z_{};
  bool ok_ = false;
  bool ended_ = false;
  Bytes input_;
  std::uint64_t consumed_ = 0;  // compressed bytes read from the payload
  std::uint64_t produced_ = 0;
};

// A few cursors, the most recently used first.
class InflateCursors {
 public:
  Result<Bytes> read(const RandomAccess& payload, const MediaLocation& media, std::uint64_t offset,
                     std::size_t length);

 private:
  static constexpr std::size_t kKept = 4;
  std::mutex mutex_;
  std::list<std::unique_ptr<InflateCursor>> cursors_;
};

}  // namespace kivora
