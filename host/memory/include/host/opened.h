// Opened: the registry of loaded memories, keyed by memory id, behind one lock.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/media_source.h"
#include "host/message_spans.h"
#include "kivora/bytes.h"
#include "kivora/unpack.h"

namespace host {

class Opened {
 public:
  // A loaded memory: where its media come from, its manifest and chat, and, when it was opened to be handed
  // over in pieces, where the messages lie in the chat.
  struct Entry {
    std::shared_ptr<const MediaSource> media;
    kivora::Bytes chat;
    std::optional<MessageSpans> messages;
    kivora::Bytes manifest;  // kept for what is made from an open memory later (the book)
  };

  // Inserts the memory under `id`, replacing (and releasing) any entry that had that id.
  void insert(std::string id, std::shared_ptr<const MediaSource> media, kivora::Bytes chat = {},
              std::optional<MessageSpans> messages = std::nullopt, kivora::Bytes manifest = {});
  // The same for a memory held whole in memory.
  void insert(std::string id, kivora::UnpackedMemory memory, std::optional<MessageSpans> messages = std::nullopt);
  // Removes the entry with that id; an unknown id is not an error.
  void remove(std::string_view id);
  // The media of one memory, shared: they stay readable after a close or a replacement.
  std::shared_ptr<const MediaSource> media(std::string_view id) const;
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
