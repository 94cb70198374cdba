#include "host/media_sources.h"

#include <algorithm>

namespace host {
namespace {

// A map's keys, in its order.
template <class Map>
std::vector<std::string> keys_of(const Map& map) {
  std::vector<std::string> keys;
  keys.reserve(map.size());
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}

class HeldMedia final : public MediaSource {
 public:
  explicit HeldMedia(std::map<std::string, kivora::SharedBytes> media) : media_(std::move(media)), names_(keys_of(media_)) {}

  const std::vector<std::string>& names() const override { return names_; }
  std::optional<std::uint64_t> size(std::string_view name) const override {
    const auto found = media_.find(std::string(name));
    if (found == media_.end()) return std::nullopt;
    return found->second.size();
  }
  kivora::Result<kivora::Bytes> read(std::string_view name, std::uint64_t offset, std::size_t length) const override {
    const auto found = media_.find(std::string(name));
    if (found == media_.end()) return kivora::fail("no existe ese archivo");
    const kivora::ByteView bytes = found->second.view();
    if (offset >= bytes.size()) return kivora::Bytes{};
    const auto part = bytes.subspan(static_cast<std::size_t>(offset),
                                    static_cast<std::size_t>(std::min<std::uint64_t>(length, bytes.size() - offset)));
    return kivora::Bytes(part.begin(), part.end());
  }

 private:
  std::map<std::string, kivora::SharedBytes> media_;
  std::vector<std::string> names_;
};

class FileMedia final : public MediaSource {
 public:
  explicit FileMedia(kivora::StreamedMemory& memory) : names_(keys_of(memory.media)) {
    places_.media = std::move(memory.media);
    places_.payload = std::move(memory.payload);
    places_.inflaters = std::move(memory.inflaters);
  }

  const std::vector<std::string>& names() const override { return names_; }
  std::optional<std::uint64_t> size(std::string_view name) const override {
    const auto found = places_.media.find(std::string(name));
    if (found == places_.media.end()) return std::nullopt;
    return found->second.size;
  }
  kivora::Result<kivora::Bytes> read(std::string_view name, std::uint64_t offset, std::size_t length) const override {
    const auto found = places_.media.find(std::string(name));
    if (found == places_.media.end()) return kivora::fail("no existe ese archivo");
    return places_.read_media(found->second, offset, length);
  }

 private:
  kivora::StreamedMemory places_;  // only its media places and payload are kept
  std::vector<std::string> names_;
};

class ExportMedia final : public MediaSource {
 public:
  ExportMedia(std::vector<std::shared_ptr<const ZipMediaSource>> exports, std::vector<std::string> names)
      : exports_(std::move(exports)), names_(std::move(names)) {}

  const std::vector<std::string>& names() const override { return names_; }
  std::optional<std::uint64_t> size(std::string_view name) const override {
    if (!listed(name)) return std::nullopt;
    for (const auto& zip : exports_) {
      if (auto size = zip->size(name)) return size;
    }
    return std::nullopt;
  }
  kivora::Result<kivora::Bytes> read(std::string_view name, std::uint64_t offset, std::size_t length) const override {
    if (listed(name)) {
      for (const auto& zip : exports_) {
        if (zip->size(name)) return zip->read(name, offset, length);
      }
    }
    return kivora::fail("no existe ese archivo");
  }

 private:
  // Only the listed files: a ZIP's own chat file is not one of the chat's media.
  bool listed(std::string_view name) const { return std::binary_search(names_.begin(), names_.end(), name); }

  std::vector<std::shared_ptr<const ZipMediaSource>> exports_;
  std::vector<std::string> names_;
};

}  // namespace

std::shared_ptr<const MediaSource> media_in_exports(std::vector<std::shared_ptr<const ZipMediaSource>> exports,
                                                    std::vector<std::string> names) {
  return std::make_shared<ExportMedia>(std::move(exports), std::move(names));
}

std::shared_ptr<const MediaSource> media_in_memory(std::map<std::string, kivora::SharedBytes> media) {
  return std::make_shared<HeldMedia>(std::move(media));
}

std::shared_ptr<const MediaSource> media_in_file(kivora::StreamedMemory& memory) {
  return std::make_shared<FileMedia>(memory);
}

}  // namespace host
