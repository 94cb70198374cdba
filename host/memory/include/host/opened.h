// Opened: the registry of loaded memories, keyed by memory id, behind one lock.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/message_spans.h"
#include "host/zip_media_source.h"
#include "kivora/bytes.h"
#include "kivora/unpack.h"

namespace host {

class Opened {
 public:
  // A loaded memory, with where its messages lie in its chat when it was opened to be handed over in pieces.
  struct Entry {
    kivora::UnpackedMemory memory;
    std::optional<MessageSpans> messages;
    // For a kept export: the ZIPs whose files stand in for `memory.media`, asked in order.
    std::vector<std::shared_ptr<const ZipMediaSource>> sources;
  };

  // Inserts the memory under `id`, replacing (and releasing) any entry that had that id.
  void insert(std::string id, kivora::UnpackedMemory memory, std::optional<MessageSpans> messages = std::nullopt);
  // Inserts a chat whose media are read on demand from `sources`, replacing any entry that had that id.
  void insert_sources(std::string id, kivora::UnpackedMemory memory, MessageSpans messages,
                      std::vector<std::shared_ptr<const ZipMediaSource>> sources);
  // Removes the entry with that id; an unknown id is not an error.
  void remove(std::string_view id);
  // The bytes of one media file: a handle sharing the registry's buffer, never a copy of the bytes; for a
  // kept export, the file read from the first of its ZIPs that holds it.
  std::optional<kivora::SharedBytes> media(std::string_view id, std::string_view name) const;
  // The entry itself, shared: it stays valid after a close or a replacement.
  std::shared_ptr<const Entry> find(std::string_view id) const;
  bool contains(std::string_view id) const;
  std::size_t size() const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  mutable std::mutex mutex_;
  // Entries are held through shared_ptr so that a replaced or removed memory is released after the lock.
  std::unordered_map<std::string, std::shared_ptr<const Entry>, Hash, std::equal_to<>> entries_;
};

}  // namespace host
