// Follows a ZIP archive's local headers as its bytes stream past, once, so that an open can check every
// entry's CRC32 and size without reading the payload a second time, and keeps the few bytes the open reads
// again afterwards: the local headers, the entries it wants whole, and the central directory at the end.
//
// It is an accelerator, not the archive's reader: the central directory (read afterwards through minizip)
// decides what the entries are. An entry the walk could not follow (sizes only in a data descriptor, an
// unknown record) simply has no check, and the open reads it again to check it.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kivora/bytes.h"
#include "kivora/random_access.h"

namespace kivora::zip {

// What the walk found for the entry whose data starts at a payload offset.
struct EntryCheck {
  std::uint16_t method = 0;
  std::uint64_t compressed_size = 0;  // as the local header declared it, which the walk followed
  std::uint64_t size = 0;             // bytes the data gave (inflated, for deflate); stops past the declared size
  std::uint32_t crc = 0;
  bool damaged = false;  // the deflate data did not inflate
};

class Walk {
 public:
  // `keep` says, from an entry's name (backslashes already turned into slashes), whether its data is kept.
  explicit Walk(std::function<bool(const std::string&)> keep);
  ~Walk();
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  // The next bytes of the payload.
  void feed(ByteView piece);

  const EntryCheck* check_at(std::uint64_t data_offset) const;
  // The kept bytes (by payload offset) in front of the payload itself: reads that a kept stretch covers are
  // answered from memory, others go to `payload`.
  std::shared_ptr<const RandomAccess> over(std::shared_ptr<const RandomAccess> payload);

 private:
  enum class Stage { signature, header, names, data, tail, lost };

  void start_entry();
  void data(ByteView piece);
  void finish_entry();
  void keep_from(std::uint64_t at, ByteView bytes);

  std::function<bool(const std::string&)> keep_;
  Stage stage_ = Stage::signature;
  std::uint64_t at_ = 0;  // payload offset of the next byte fed
  Bytes pending_;         // a record being gathered
  std::size_t wanted_ = 4;
  std::uint64_t record_at_ = 0;

  // The entry whose data is streaming past.
  EntryCheck entry_;
  std::uint64_t data_at_ = 0;
  std::uint64_t data_left_ = 0;
  std::uint64_t declared_size_ = 0;
  bool keeping_ = false;
  bool checkable_ = false;
  std::optional<z_stream> inflater_;
  Bytes inflated_;

  std::map<std::uint64_t, EntryCheck> checks_;
  std::map<std::uint64_t, Bytes> kept_;
  std::uint64_t tail_kept_ = 0;
};

}  // namespace kivora::zip
