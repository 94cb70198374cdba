// A memory opened from a file read once, in order, without holding the file or its payload: the manifest,
// the chat and the themes are kept, and each media file is a place in the payload, read back on demand.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kivora/bytes.h"
#include "kivora/master_key.h"
#include "kivora/random_access.h"
#include "kivora/result.h"
#include "kivora/theme.h"

namespace kivora {

class InflateCursors;

// Where a media file's data lies in the inner archive.
struct MediaLocation {
  std::uint16_t method = 0;  // 0 stored, 8 deflated
  std::uint64_t data_offset = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t size = 0;
};

struct StreamedMemory {
  Bytes manifest;
  Bytes chat;
  std::vector<ThemeDescriptor> themes;
  std::map<std::string, MediaLocation> media;  // media name -> place, ascending byte-wise order
  // The payload, decrypted again from the file's descriptor as media are read.
  std::shared_ptr<const RandomAccess> payload;
  // Where earlier reads of deflated media stopped, to go on from there.
  std::shared_ptr<InflateCursors> inflaters;

  // Up to `length` bytes of a media file from `offset` (fewer at its end, none past it).
  Result<Bytes> read_media(const MediaLocation& place, std::uint64_t offset, std::size_t length) const;
};

// Opens a memory file as unpack_memory does, with the same checks in the same order and the same texts, but
// reading `file` once from start to end: every block goes to `observer` (if any) as it is read, every frame
// is authenticated and every entry's CRC32 checked on the way. Entries read whole (manifest, chat, theme
// files) are refused above a sane size. Pure but for reading `file`; safe on several threads at once.
Result<StreamedMemory> stream_memory(std::shared_ptr<const RandomAccess> file, const MasterKey& master_key,
                                     BlockObserver* observer = nullptr);

}  // namespace kivora
