#include "host/memory_loader.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <optional>
#include <system_error>

#include "host/json_check.h"
#include "host/master_key_setting.h"
#include "host/memory_id.h"
#include "host/open_result.h"

namespace host {
namespace {

// Hashes the file on a second thread. Dropping the hasher before get() asks the thread to stop early.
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

// Unpacks the file and checks its manifest and chat; the id and the memory, without an open result yet.
kivora::Result<LoadedMemory> unpack_checked(kivora::ByteView file) {
  std::optional<BackgroundId> id;
  auto memory = [&]() -> kivora::Result<kivora::UnpackedMemory> {
    auto key = load_master_key();  // decoded anew on every open, wiped when this scope ends
    if (!key) return kivora::fail(key.error());
    id.emplace(file);
    return kivora::unpack_memory(file, *key);
  }();
  if (!memory) return kivora::fail(memory.error());
  if (auto fault = check_json(memory->manifest)) return kivora::fail("manifest.json inválido: " + *fault);
  if (auto fault = check_json(memory->chat)) return kivora::fail("chat.json inválido: " + *fault);

  LoadedMemory loaded;
  loaded.id = id->get();
  loaded.memory = std::move(*memory);
  return loaded;
}

}  // namespace

kivora::Result<LoadedMemory> load_memory(kivora::ByteView file) {
  auto loaded = unpack_checked(file);
  if (loaded) loaded->open_result = open_result_json(loaded->id, loaded->memory);
  return loaded;
}

kivora::Result<LoadedMemory> load_memory_in_pieces(kivora::ByteView file, std::size_t first) {
  auto loaded = unpack_checked(file);
  if (!loaded) return loaded;
  const std::string_view chat(reinterpret_cast<const char*>(loaded->memory.chat.data()), loaded->memory.chat.size());
  loaded->messages = message_spans(chat);
  if (!loaded->messages) {
    loaded->open_result = open_result_json(loaded->id, loaded->memory, chat, 0);
    return loaded;
  }
  const auto& spans = *loaded->messages;
  const std::string head = R"({"messages":)" + messages_json(chat, spans, 0, first) + "}";
  const std::size_t rest = spans.ends.size() - std::min(first, spans.ends.size());
  loaded->open_result = open_result_json(loaded->id, loaded->memory, head, rest);
  return loaded;
}

}  // namespace host
