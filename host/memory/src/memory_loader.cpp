#include "host/memory_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <future>
#include <optional>
#include <system_error>

#include "host/json_check.h"
#include "host/master_key_setting.h"
#include "host/memory_id.h"
#include "host/open_result.h"

namespace host {
namespace {

kivora::Error read_failure(int error) {
  return kivora::fail("no se pudo leer el archivo: " + std::system_category().message(error) + " (os error " +
                      std::to_string(error) + ")");
}

// Closes the descriptor on every path.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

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

kivora::Result<kivora::Bytes> read_memory_file(const std::string& path) {
  if (path.find('\0') != std::string::npos) {
    return kivora::fail("no se pudo leer el archivo: la ruta contiene un byte NUL");
  }
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return read_failure(errno);
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return read_failure(errno);

  constexpr std::size_t kChunk = std::size_t{1} << 16;
  kivora::Bytes bytes(S_ISREG(status.st_mode) && status.st_size > 0 ? static_cast<std::size_t>(status.st_size) + 1
                                                                      : kChunk);
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return read_failure(errno);
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace host
