// The media of a WhatsApp export kept as a ZIP file: its files listed by base name and read on demand from the
// file itself, never held whole in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kivora/bytes.h"
#include "kivora/result.h"

namespace host {

// The failure of `open` for an archive with more files than it allows.
inline constexpr std::string_view kTooManyFilesText = "demasiados archivos en la exportación";

class ZipMediaSource {
 public:
  // Reads the central directory of the ZIP at `path`. Refuses archives with more than `max_entries` files.
  static kivora::Result<std::shared_ptr<ZipMediaSource>> open(const std::string& path, std::size_t max_entries);

  ZipMediaSource(const ZipMediaSource&) = delete;
  ZipMediaSource& operator=(const ZipMediaSource&) = delete;
  ~ZipMediaSource();

  // The files' base names (the part after the last '/'), each once, in central-directory order; a later
  // entry with the same base name stands for it.
  const std::vector<std::string>& names() const { return names_; }
  // The uncompressed size of the file with that base name.
  std::optional<std::uint64_t> size(std::string_view name) const;
  // Up to `length` bytes from `offset` of the file with that base name (fewer at its end). Safe to call from
  // several threads: reads are taken one at a time. A read at or after where the last read of the same file
  // stopped goes on from there, so a player reading a file by ranges, front to back, reads it once.
  kivora::Result<kivora::Bytes> read(std::string_view name, std::uint64_t offset, std::uint64_t length) const;

 private:
  struct Handle;
  struct Entry {
    std::uint64_t size = 0;
    std::uint64_t pos_in_central_dir = 0;
    std::uint64_t num_file = 0;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  ZipMediaSource();

  // Opens `entry` at `offset`, going on with the file left open by the last read when it can.
  bool seek(const Entry& entry, std::uint64_t offset) const;

  std::unique_ptr<Handle> handle_;
  mutable std::mutex mutex_;
  // The file minizip holds open since the last read, and how far into it that read stopped.
  mutable const Entry* open_entry_ = nullptr;
  mutable std::uint64_t open_position_ = 0;
  std::vector<std::string> names_;
  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
};

}  // namespace host
