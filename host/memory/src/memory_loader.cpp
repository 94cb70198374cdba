#include "host/memory_loader.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <optional>
#include <system_error>

#include "background_hash.h"
#include "host/json_check.h"
#include "host/master_key_setting.h"
#include "host/media_sources.h"
#include "host/memory_id.h"
#include "host/open_result.h"
#include "kivora/streamed_memory.h"
#include "kivora/unpack.h"

namespace host {
namespace {

// Hashes bytes in memory on a second thread. Dropping the hasher before get() asks the thread to stop early.
class BackgroundId {
 public:
  explicit BackgroundId(kivora::ByteView file) {
    try {
      hash_ = std::async(std::launch::async, [this, file] { return fnv1a64(file, cancel_); });
    } catch (const std::system_error&) {
      // No thread to spare: get() hashes on the calling thread instead.
      inline_file_ = file;
    }
  }
  BackgroundId(const BackgroundId&) = delete;
  BackgroundId& operator=(const BackgroundId&) = delete;
  ~BackgroundId() { cancel_.store(true, std::memory_order_relaxed); }

  std::string get() {
    if (hash_.valid()) return memory_id_text(hash_.get().value_or(0));
    return memory_id(inline_file_);
  }

 private:
  std::atomic<bool> cancel_{false};
  kivora::ByteView inline_file_;
  std::future<std::optional<std::uint64_t>> hash_;  // last member: its destructor joins before cancel_ goes away
};

std::string_view as_text(const kivora::Bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Checks manifest and chat and builds the open result, whole or with the first `first` messages.
kivora::Result<LoadedMemory> finish(LoadedMemory loaded, const std::vector<kivora::ThemeDescriptor>& themes,
                                    std::optional<std::size_t> first) {
  if (auto fault = check_json(loaded.manifest)) return kivora::fail("manifest.json inválido: " + *fault);
  if (auto fault = check_json(loaded.chat)) return kivora::fail("chat.json inválido: " + *fault);
  const std::string_view chat = as_text(loaded.chat);
  const OpenResultParts whole{loaded.id, as_text(loaded.manifest), chat, loaded.media->names(), themes};
  if (!first) {
    loaded.open_result = open_result_json(whole);
    return loaded;
  }
  loaded.messages = message_spans(chat);
  if (!loaded.messages) {
    loaded.open_result = open_result_json(whole, 0);
    return loaded;
  }
  const auto& spans = *loaded.messages;
  const std::string head = R"({"messages":)" + messages_json(chat, spans, 0, *first) + "}";
  const std::size_t rest = spans.ends.size() - std::min(*first, spans.ends.size());
  OpenResultParts parts = whole;
  parts.chat = head;
  loaded.open_result = open_result_json(parts, rest);
  return loaded;
}

kivora::Result<LoadedMemory> load_file(const std::string& path, std::optional<std::size_t> first) {
  auto file = open_memory_file(path);
  if (!file) return kivora::fail(file.error());
  std::optional<BackgroundHash> hash;
  auto memory = [&]() -> kivora::Result<kivora::StreamedMemory> {
    auto key = load_master_key();  // decoded anew on every open, wiped when this scope ends
    if (!key) return kivora::fail(key.error());
    hash.emplace();
    return kivora::stream_memory(std::move(file).value(), *key, &*hash);
  }();
  if (!memory) return kivora::fail(memory.error());
  LoadedMemory loaded;
  loaded.id = hash->id();
  loaded.manifest = std::move(memory->manifest);
  loaded.chat = std::move(memory->chat);
  loaded.media = media_in_file(*memory);
  return finish(std::move(loaded), memory->themes, first);
}

}  // namespace

kivora::Result<LoadedMemory> load_memory(kivora::ByteView file) {
  std::optional<BackgroundId> id;
  auto memory = [&]() -> kivora::Result<kivora::UnpackedMemory> {
    auto key = load_master_key();  // decoded anew on every open, wiped when this scope ends
    if (!key) return kivora::fail(key.error());
    id.emplace(file);
    return kivora::unpack_memory(file, *key);
  }();
  if (!memory) return kivora::fail(memory.error());
  LoadedMemory loaded;
  loaded.id = id->get();
  loaded.manifest = std::move(memory->manifest);
  loaded.chat = std::move(memory->chat);
  loaded.media = media_in_memory(std::move(memory->media));
  return finish(std::move(loaded), memory->themes, std::nullopt);
}

kivora::Result<LoadedMemory> load_memory_file(const std::string& path) { return load_file(path, std::nullopt); }

kivora::Result<LoadedMemory> load_memory_file_in_pieces(const std::string& path, std::size_t first) {
  return load_file(path, first);
}

}  // namespace host
