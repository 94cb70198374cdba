// Reads a ZIP archive held in memory, entry by entry in central-directory order.
//
// minizip does the parsing and inflating; the policy is ours: only stored and deflated entries,
// no encrypted ones (minizip would hand back raw bytes for both), names decoded by their UTF-8
// flag, and every entry's CRC32 and size checked. Stored entries are not copied: their data is a
// view into the shared payload.
#pragma once

#include <cstdint>
#include <climits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "kivora/bytes.h"
#include "kivora/random_access.h"
#include "kivora/result.h"

namespace kivora::zip {

// An entry's data: its own buffer (inflated) or a view into the archive (stored).
class EntryData {
 public:
  explicit EntryData(Bytes owned) : data_(std::move(owned)) {}
  explicit EntryData(SharedBytes view) : data_(std::move(view)) {}

  // Moves an owned buffer out, or copies a view once.
  Bytes take_bytes() &&;
  // Keeps a view as it is, or moves an owned buffer under a shared owner.
  SharedBytes take_shared() &&;

 private:
  std::variant<Bytes, SharedBytes> data_;
};

// Where an entry's data lies in the archive and what its central record declares.
struct EntryLocation {
  std::uint16_t method = 0;
  std::uint64_t data_offset = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
};

class Archive {
 public:
  // Finds the end record and reads the whole central directory.
  static Result<Archive> open(std::shared_ptr<const Bytes> payload);
  // The same over an archive read by position; entries' data is then always read into buffers of their own.
  static Result<Archive> open(std::shared_ptr<const RandomAccess> archive);

  Archive(Archive&&) noexcept;
  Archive& operator=(Archive&&) noexcept;
  ~Archive();

  std::size_t size() const;

  // The entry's decoded name, after checking that it can be read (method, encryption, local header).
  Result<std::string> open_entry(std::size_t index);
  // The whole data of the entry opened last, checked against its size and CRC32. An entry declared larger
  // than `max_size` is refused before anything is read.
  Result<EntryData> read_entry(std::uint64_t max_size = UINT64_MAX);
  // Reads the entry opened last to its end and checks it as read_entry does, keeping nothing.
  Result<Ok> check_entry();
  // The entry opened last: where its data starts and what its central record says.
  EntryLocation location() const;

 private:
  struct Entry;
  struct Handle;

  Archive();
  Result<Ok> read_directory();

  std::shared_ptr<const Bytes> payload_;  // when the archive is in memory
  std::shared_ptr<const RandomAccess> source_;  // when it is read by position
  std::unique_ptr<Handle> handle_;
  std::vector<Entry> entries_;
  std::size_t current_ = 0;
};

}  // namespace kivora::zip
