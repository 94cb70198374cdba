#include "host/opened.h"

#include <utility>

namespace host {

void Opened::insert(std::string id, kivora::UnpackedMemory memory, std::optional<MessageSpans> messages) {
  std::shared_ptr<const Entry> replaced;
  {
    std::lock_guard lock(mutex_);
    auto& slot = entries_[std::move(id)];
    // One id is one file's bytes, so where the replaced entry's messages lie still holds: a whole open of a
    // memory that is being handed over in pieces must not cut that hand-over short.
    if (!messages && slot) messages = slot->messages;
    auto entry = std::make_shared<const Entry>(Entry{std::move(memory), std::move(messages), {}});
    replaced = std::exchange(slot, std::move(entry));
  }
  // `replaced` is released here, after the lock: freeing a large memory does not block media requests.
}

void Opened::insert_sources(std::string id, kivora::UnpackedMemory memory, MessageSpans messages,
                            std::vector<std::shared_ptr<const ZipMediaSource>> sources) {
  auto entry = std::make_shared<const Entry>(Entry{std::move(memory), std::move(messages), std::move(sources)});
  std::shared_ptr<const Entry> replaced;
  {
    std::lock_guard lock(mutex_);
    replaced = std::exchange(entries_[std::move(id)], std::move(entry));
  }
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

std::optional<kivora::SharedBytes> Opened::media(std::string_view id, std::string_view name) const {
  const std::string key(name);  // allocated before the lock is taken
  std::shared_ptr<const Entry> held;
  {
    std::lock_guard lock(mutex_);
    const auto entry = entries_.find(id);
    if (entry == entries_.end()) return std::nullopt;
    const auto& media = entry->second->memory.media;
    const auto file = media.find(key);
    if (file != media.end()) return file->second;
    if (entry->second->sources.empty()) return std::nullopt;
    held = entry->second;
  }
  // A kept export's file is inflated after the lock is released, so a big one holds up no other request.
  for (const auto& source : held->sources) {
    const auto size = source->size(key);
    if (!size) continue;
    auto bytes = source->read(key, 0, *size);
    if (bytes) return kivora::SharedBytes(std::move(*bytes));
  }
  return std::nullopt;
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
