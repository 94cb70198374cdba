// The container read as a stream: one pass over the file authenticates every frame and hands each frame's
// message on as it is pulled; afterwards, any range of the payload is decrypted again from the file on demand.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "checkpoints.h"
#include "kivora/bytes.h"
#include "kivora/master_key.h"
#include "kivora/random_access.h"
#include "kivora/result.h"

namespace kivora {

// Receives the payload in order, one frame's message at a time.
class PlainSink {
 public:
  virtual ~PlainSink() = default;
  virtual void plain(ByteView piece) = 0;
};

// The payload of an authenticated container, read from the file by position. Each read pulls the frames that
// hold the range again, starting from the nearest saved state: the file may be renamed or removed while the
// descriptor is held, and a file changed in place fails to authenticate rather than giving wrong bytes.
class PayloadAccess final : public RandomAccess {
 public:
  PayloadAccess(std::shared_ptr<const RandomAccess> file, std::unique_ptr<Checkpoints> checkpoints,
                std::uint64_t size);
  ~PayloadAccess() override;

  std::uint64_t size() const override { return size_; }
  Result<Ok> read_at(std::uint64_t offset, std::span<std::uint8_t> out) const override;

 private:
  // The last frame pulled, kept for the many small reads that fall in one frame.
  struct Frame {
    std::uint64_t plain_at = 0;
    Bytes message;
  };

  std::shared_ptr<const RandomAccess> file_;
  std::unique_ptr<Checkpoints> checkpoints_;
  std::uint64_t size_;
  mutable std::mutex cache_mutex_;
  mutable Frame cache_;
};

// Reads the whole file once in order: every block goes to `observer` (if any), the header is checked and
// the data key unwrapped, every frame up to the FINAL one is pulled and its message goes to `sink`. The
// checks and their texts are those of decrypt_container. Saves a stream state about every `checkpoint_every`
// bytes of payload.
Result<std::shared_ptr<PayloadAccess>> stream_container(std::shared_ptr<const RandomAccess> file,
                                                        const MasterKey& master_key, PlainSink& sink,
                                                        BlockObserver* observer,
                                                        std::uint64_t checkpoint_every = 256 * 1024);

}  // namespace kivora
