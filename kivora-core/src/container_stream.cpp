#include "container_stream.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "container_header.h"
#include "wiped.h"

namespace kivora {
namespace {

constexpr std::size_t kBlockSize = 4u << 20;
constexpr std::size_t kFramesPerCheckpoint = 1024;
constexpr std::uint64_t kAbytes = crypto_secretstream_xchacha20poly1305_ABYTES;

using State = crypto_secretstream_xchacha20poly1305_state;

// Blocks handed to the observer come back here when it lets go of them, so a pass over gigabytes reuses a
// few buffers instead of faulting in fresh pages for every block.
class BlockPool : public std::enable_shared_from_this<BlockPool> {
 public:
  std::shared_ptr<Bytes> get() {
    Bytes* bytes = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        bytes = free_.back().release();
        free_.pop_back();
      }
    }
    if (bytes == nullptr) bytes = new Bytes();
    std::weak_ptr<BlockPool> pool = weak_from_this();
    return std::shared_ptr<Bytes>(bytes, [pool](Bytes* b) {
      if (auto alive = pool.lock()) {
        std::lock_guard lock(alive->mutex_);
        alive->free_.emplace_back(b);
      } else {
        delete b;
      }
    });
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<Bytes>> free_;
};

// Reads the file forward in large blocks, each one read and observed exactly once.
class BlockReader {
 public:
  BlockReader(const RandomAccess& file, BlockObserver* observer) : file_(file), observer_(observer) {}

  // The `n` bytes at file offset `at`, which never lies before an earlier request's start: a view into the
  // current block, or a copy in `scratch` when they straddle blocks.
  Result<ByteView> take(std::uint64_t at, std::size_t n, Bytes& scratch) {
    while (at >= block_at_ + block_->size() && next_ < file_.size()) {
      if (auto loaded = load(); !loaded) return fail(loaded.error());
    }
    if (at >= block_at_ && at + n <= block_at_ + block_->size()) {
      return ByteView(block_->data() + (at - block_at_), n);
    }
    scratch.resize(n);
    std::size_t got = 0;
    while (got < n) {
      if (at + got >= block_at_ + block_->size()) {
        if (next_ >= file_.size()) return fail("lectura fuera del archivo");
        if (auto loaded = load(); !loaded) return fail(loaded.error());
        continue;
      }
      const std::size_t from = static_cast<std::size_t>(at + got - block_at_);
      const std::size_t step = std::min(n - got, block_->size() - from);
      std::memcpy(scratch.data() + got, block_->data() + from, step);
      got += step;
    }
    return ByteView(scratch.data(), n);
  }

  // Reads (and observes) whatever of the file is left.
  Result<Ok> drain() {
    while (next_ < file_.size()) {
      if (auto loaded = load(); !loaded) return fail(loaded.error());
    }
    return Ok{};
  }

 private:
  Result<Ok> load() {
    std::shared_ptr<Bytes> block = pool_->get();
    block->resize(static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, file_.size() - next_)));
    if (auto read = file_.read_at(next_, *block); !read) return fail(read.error());
    block_at_ = next_;
    next_ += block->size();
    block_ = block;
    if (observer_ != nullptr) observer_->observe(std::move(block));
    return Ok{};
  }

  const RandomAccess& file_;
  BlockObserver* observer_;
  std::shared_ptr<BlockPool> pool_ = std::make_shared<BlockPool>();
  std::shared_ptr<const Bytes> block_ = std::make_shared<const Bytes>();
  std::uint64_t block_at_ = 0;
  std::uint64_t next_ = 0;
};

Result<Ok> check_tag(unsigned char tag) {
  switch (tag) {
    case crypto_secretstream_xchacha20poly1305_TAG_FINAL:
    case crypto_secretstream_xchacha20poly1305_TAG_MESSAGE:
    case crypto_secretstream_xchacha20poly1305_TAG_PUSH:
    case crypto_secretstream_xchacha20poly1305_TAG_REKEY:
      return Ok{};
    default:
      return fail("etiqueta de chunk desconocida (" + std::to_string(tag) + ")");
  }
}

}  // namespace

PayloadAccess::PayloadAccess(std::shared_ptr<const RandomAccess> file, std::unique_ptr<Checkpoints> checkpoints,
                             std::uint64_t size)
    : file_(std::move(file)), checkpoints_(std::move(checkpoints)), size_(size) {}

PayloadAccess::~PayloadAccess() {
  if (!cache_.message.empty()) sodium_memzero(cache_.message.data(), cache_.message.size());
}

Result<Ok> PayloadAccess::read_at(std::uint64_t offset, std::span<std::uint8_t> out) const {
  if (offset > size_ || out.size() > size_ - offset) return fail("lectura fuera de los datos");
  std::size_t got = 0;
  {
    std::lock_guard lock(cache_mutex_);
    const std::uint64_t end = cache_.plain_at + cache_.message.size();
    if (offset >= cache_.plain_at && offset < end) {
      got = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), end - offset));
      std::memcpy(out.data(), cache_.message.data() + (offset - cache_.plain_at), got);
    }
  }
  if (got == out.size()) return Ok{};
  if (checkpoints_->size() == 0) return fail("lectura fuera de los datos");

  const Checkpoint& from = (*checkpoints_)[checkpoints_->at_or_before(offset + got)];
  Wiped<State> state;
  state.get() = from.state;
  std::uint64_t frame_at = from.frame_at;
  std::uint64_t plain_at = from.plain_at;
  Bytes cipher;
  Frame frame;
  std::array<std::uint8_t, kFrameLengthSize> length_field{};
  while (got < out.size()) {
    if (auto read = file_->read_at(frame_at, length_field); !read) return fail(read.error());
    const std::uint64_t length = read_be32(length_field.data());
    if (length < kAbytes) return fail("descifrado falló (chunk)");
    cipher.resize(static_cast<std::size_t>(length));
    if (auto read = file_->read_at(frame_at + kFrameLengthSize, cipher); !read) return fail(read.error());
    frame.message.resize(static_cast<std::size_t>(length - kAbytes));
    unsigned long long message_size = 0;
    unsigned char tag = 0;
    if (crypto_secretstream_xchacha20poly1305_pull(&state.get(), frame.message.data(), &message_size, &tag,
                                                   cipher.data(), cipher.size(), nullptr, 0) != 0) {
      sodium_memzero(frame.message.data(), frame.message.size());
      return fail("descifrado falló (chunk)");
    }
    frame.plain_at = plain_at;
    const std::uint64_t wanted = offset + got;
    if (wanted < plain_at + message_size) {
      const auto skip = static_cast<std::size_t>(wanted - plain_at);
      const std::size_t step = std::min<std::size_t>(out.size() - got, static_cast<std::size_t>(message_size) - skip);
      std::memcpy(out.data() + got, frame.message.data() + skip, step);
      got += step;
    }
    plain_at += message_size;
    frame_at += kFrameLengthSize + length;
    if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL && got < out.size()) {
      return fail("lectura fuera de los datos");
    }
  }
  std::lock_guard lock(cache_mutex_);
  if (!cache_.message.empty()) sodium_memzero(cache_.message.data(), cache_.message.size());
  std::swap(cache_, frame);
  return Ok{};
}

Result<std::shared_ptr<PayloadAccess>> stream_container(std::shared_ptr<const RandomAccess> file,
                                                        const MasterKey& master_key, PlainSink& sink,
                                                        BlockObserver* observer, std::uint64_t checkpoint_every) {
  const std::uint64_t file_size = file->size();
  BlockReader reader(*file, observer);
  Bytes scratch;
  // Whatever the outcome, every block is observed: the caller hashes the whole file.
  const auto ending = [&](Error error) -> Error {
    (void)reader.drain();
    return error;
  };

  if (file_size < kContainerHeaderSize) return ending(fail("archivo truncado (header)"));
  auto header_view = reader.take(0, kContainerHeaderSize, scratch);
  if (!header_view) return fail(header_view.error());
  const ByteView header = *header_view;
  Wiped<State> state;
  if (auto opened = open_container_header(header, master_key, state.get()); !opened) {
    return ending(fail(opened.error()));
  }

  auto checkpoints = std::make_unique<Checkpoints>();
  Bytes message;
  std::uint64_t position = kContainerHeaderSize;
  std::uint64_t plain_at = 0;
  std::uint64_t since_checkpoint = checkpoint_every;  // the first frame always gets one
  std::size_t frames_since = 0;
  for (;;) {
    if (position >= file_size) return ending(fail("stream incompleto (sin TAG_FINAL)"));
    if (file_size - position < kFrameLengthSize) return ending(fail("framing corrupto"));
    auto length_view = reader.take(position, kFrameLengthSize, scratch);
    if (!length_view) return fail(length_view.error());
    const std::uint64_t length = read_be32(length_view->data());
    if (position + kFrameLengthSize + length > file_size) return ending(fail("truncado (chunk)"));
    if (length < kAbytes) return ending(fail("descifrado falló (chunk)"));
    auto cipher = reader.take(position + kFrameLengthSize, static_cast<std::size_t>(length), scratch);
    if (!cipher) return fail(cipher.error());

    // Tiny frames get a state every so many frames too, so that no read pulls more than that many again.
    if (since_checkpoint >= checkpoint_every || frames_since >= kFramesPerCheckpoint) {
      checkpoints->add(Checkpoint{position, plain_at, state.get()});
      since_checkpoint = 0;
      frames_since = 0;
    }
    ++frames_since;
    message.resize(static_cast<std::size_t>(length - kAbytes));
    unsigned long long message_size = 0;
    unsigned char tag = 0;
    if (crypto_secretstream_xchacha20poly1305_pull(&state.get(), message.data(), &message_size, &tag, cipher->data(),
                                                   cipher->size(), nullptr, 0) != 0) {
      return ending(fail("descifrado falló (chunk)"));
    }
    if (auto known = check_tag(tag); !known) return ending(fail(known.error()));
    sink.plain(ByteView(message.data(), static_cast<std::size_t>(message_size)));
    plain_at += message_size;
    since_checkpoint += message_size;
    position += kFrameLengthSize + length;
    if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL) break;
  }
  if (!message.empty()) sodium_memzero(message.data(), message.size());
  if (auto rest = reader.drain(); !rest) return fail(rest.error());
  return std::make_shared<PayloadAccess>(std::move(file), std::move(checkpoints), plain_at);
}

}  // namespace kivora
