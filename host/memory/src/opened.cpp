#include "host/opened.h"

#include <utility>

#include "host/media_sources.h"

namespace host {

void Opened::insert(std::string id, std::shared_ptr<const MediaSource> media, kivora::Bytes chat,
                    std::optional<MessageSpans> messages, kivora::Bytes manifest) {
  std::shared_ptr<const Entry> replaced;
  {
    std::lock_guard lock(mutex_);
    auto& slot = entries_[std::move(id)];
    // One id is one file's bytes, so where the replaced entry's messages lie still holds: a whole open of a
    // memory that is being handed over in pieces must not cut that hand-over short.
    if (!messages && slot && slot->messages) messages = slot->messages;
    auto entry = std::make_shared<const Entry>(
        Entry{std::move(media), std::move(chat), std::move(messages), std::move(manifest)});
    replaced = std::exchange(slot, std::move(entry));
  }
  // `replaced` is released here, after the lock: freeing a large memory does not block media requests.
}

void Opened::insert(std::string id, kivora::UnpackedMemory memory, std::optional<MessageSpans> messages) {
  insert(std::move(id), media_in_memory(std::move(memory.media)), std::move(memory.chat), std::move(messages),
         std::move(memory.manifest));
}

void Opened::remove(std::string_view id) {
  std::shared_ptr<const Entry> removed;
  {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(id);
    if (found == entries_.end()) return;
    removed = std::move(found->second);
    entries_.erase(found);
  }
}

std::shared_ptr<const MediaSource> Opened::media(std::string_view id) const {
  std::lock_guard lock(mutex_);
  const auto entry = entries_.find(id);
  return entry == entries_.end() ? nullptr : entry->second->media;
}

std::shared_ptr<const Opened::Entry> Opened::find(std::string_view id) const {
  std::lock_guard lock(mutex_);
  const auto entry = entries_.find(id);
  return entry == entries_.end() ? nullptr : entry->second;
}

bool Opened::contains(std::string_view id) const {
  std::lock_guard lock(mutex_);
  return entries_.find(id) != entries_.end();
}

std::size_t Opened::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace host
