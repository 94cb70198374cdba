// Opened: the registry of loaded memories, keyed by memory id, behind one lock.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "kivora/bytes.h"
#include "kivora/unpack.h"

namespace host {

class Opened {
 public:
  // Inserts the memory under `id`, replacing (and releasing) any entry that had that id.
  void insert(std::string id, kivora::UnpackedMemory memory);
  // Removes the entry with that id; an unknown id is not an error.
  void remove(std::string_view id);
  // The bytes of one media file: a handle sharing the registry's buffer, never a copy of the bytes.
  std::optional<kivora::SharedBytes> media(std::string_view id, std::string_view name) const;
  bool contains(std::string_view id) const;
  std::size_t size() const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  mutable std::mutex mutex_;
  // Entries are held through shared_ptr so that a replaced or removed memory is released after the lock.
  std::unordered_map<std::string, std::shared_ptr<const kivora::UnpackedMemory>, Hash, std::equal_to<>> entries_;
};

}  // namespace host
