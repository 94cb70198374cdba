#include "kivora/streamed_memory.h"

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "container_stream.h"
#include "inflate_cursor.h"
#include "out_of_memory.h"
#include "theme_loading.h"
#include "zip_reader.h"
#include "zip_walk.h"

namespace kivora {
namespace {

constexpr std::string_view kMediaPrefix = "media/";
constexpr std::string_view kThemesPrefix = "themes/";
// Entries read whole into memory: a chat of several hundred thousand messages is well below this.
constexpr std::uint64_t kMaxWholeEntry = std::uint64_t{1} << 30;
constexpr std::uint16_t kMethodStored = 0;

bool read_whole(const std::string& name) {
  return name == "chat.json" || name == "manifest.json" || name.starts_with(kThemesPrefix);
}

class WalkSink final : public PlainSink {
 public:
  explicit WalkSink(zip::Walk& walk) : walk_(walk) {}
  void plain(ByteView piece) override { walk_.feed(piece); }

 private:
  zip::Walk& walk_;
};

// The walk's check of an entry that was not read whole, when the walk followed the same bytes the central
// record describes; otherwise the entry is read again to check it.
Result<Ok> check(zip::Archive& archive, const zip::Walk& walk) {
  const zip::EntryLocation at = archive.location();
  const zip::EntryCheck* seen = walk.check_at(at.data_offset);
  const bool same = seen != nullptr && seen->method == at.method && seen->compressed_size == at.compressed_size &&
                    (at.method != kMethodStored || at.compressed_size == at.size);
  // A fault is read again through the archive's reader, so that it is told in that reader's words.
  if (!same || seen->damaged || seen->size != at.size || seen->crc != at.crc) return archive.check_entry();
  return Ok{};
}

struct Collected {
  std::optional<Bytes> manifest;
  std::optional<Bytes> chat;
  std::map<std::string, MediaLocation> media;
  std::map<std::string, PackageMap> packages;
};

Result<StreamedMemory> stream_unchecked(std::shared_ptr<const RandomAccess> file, const MasterKey& master_key,
                                        BlockObserver* observer) {
  zip::Walk walk(read_whole);
  WalkSink sink(walk);
  auto payload = stream_container(std::move(file), master_key, sink, observer);
  if (!payload) return fail(payload.error());
  const std::shared_ptr<const RandomAccess> source = walk.over(std::move(payload).value());
  auto archive = zip::Archive::open(source);
  if (!archive) return fail("zip interno inválido: " + archive.error());

  Collected c;
  for (std::size_t i = 0; i < archive->size(); ++i) {
    auto opened = archive->open_entry(i);
    if (!opened) return fail("entrada zip: " + opened.error());
    std::string name = std::move(opened).value();
    std::replace(name.begin(), name.end(), '\\', '/');
    if (read_whole(name)) {
      auto data = archive->read_entry(kMaxWholeEntry);
      if (!data) return fail("lectura zip: " + data.error());
      if (name == "chat.json") {
        c.chat = std::move(data).value().take_bytes();
      } else if (name == "manifest.json") {
        c.manifest = std::move(data).value().take_bytes();
      } else {
        const std::string_view rest = std::string_view(name).substr(kThemesPrefix.size());
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) continue;
        const std::string_view path = rest.substr(slash + 1);
        if (path.empty() || name.ends_with('/')) continue;
        c.packages[std::string(rest.substr(0, slash))].insert_or_assign(std::string(path),
                                                                        std::move(data).value().take_shared());
      }
      continue;
    }
    const zip::EntryLocation at = archive->location();
    if (auto checked = check(*archive, walk); !checked) return fail("lectura zip: " + checked.error());
    if (name.starts_with(kMediaPrefix) && name.size() > kMediaPrefix.size() && !name.ends_with('/')) {
      c.media.insert_or_assign(name.substr(kMediaPrefix.size()),
                               MediaLocation{at.method, at.data_offset, at.compressed_size, at.size});
    }
  }

  StreamedMemory memory;
  for (const auto& [directory, package] : c.packages) {
    if (auto theme = load_theme(directory, package)) memory.themes.push_back(std::move(*theme));
  }
  if (!c.manifest) return fail("falta manifest.json");
  if (!c.chat) return fail("falta chat.json");
  memory.manifest = std::move(*c.manifest);
  memory.chat = std::move(*c.chat);
  memory.media = std::move(c.media);
  memory.payload = source;
  memory.inflaters = std::make_shared<InflateCursors>();
  return memory;
}

}  // namespace

Result<Bytes> StreamedMemory::read_media(const MediaLocation& place, std::uint64_t offset, std::size_t length) const {
  try {
    if (offset >= place.size) return Bytes{};
    length = static_cast<std::size_t>(std::min<std::uint64_t>(length, place.size - offset));
    if (place.method != kMethodStored) return inflaters->read(*payload, place, offset, length);
    Bytes out(length);
    if (auto r = payload->read_at(place.data_offset + offset, out); !r) return fail(r.error());
    return out;
  } catch (const std::bad_alloc&) {
    return fail(kOutOfMemory);
  } catch (const std::length_error&) {
    return fail(kOutOfMemory);
  }
}

Result<StreamedMemory> stream_memory(std::shared_ptr<const RandomAccess> file, const MasterKey& master_key,
                                     BlockObserver* observer) {
  try {
    return stream_unchecked(std::move(file), master_key, observer);
  } catch (const std::bad_alloc&) {
    return fail(kOutOfMemory);
  } catch (const std::length_error&) {
    return fail(kOutOfMemory);
  }
}

}  // namespace kivora
