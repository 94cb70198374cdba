// A file the core reads by position. The core does no I/O of its own: the caller hands it a source
// (a descriptor held open by the host, or bytes in memory in tests).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "kivora/bytes.h"
#include "kivora/result.h"

namespace kivora {

class RandomAccess {
 public:
  virtual ~RandomAccess() = default;
  virtual std::uint64_t size() const = 0;
  // Fills `out` with the bytes at `offset`, all of them or a failure text. Safe to call from several threads.
  virtual Result<Ok> read_at(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;
  // The bytes at `offset` without a copy, when the source already holds them in memory.
  virtual std::optional<SharedBytes> view(std::uint64_t, std::size_t) const { return std::nullopt; }
};

// Bytes held in memory, read as a file.
class BytesAccess final : public RandomAccess {
 public:
  explicit BytesAccess(std::shared_ptr<const Bytes> bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t size() const override { return bytes_->size(); }
  Result<Ok> read_at(std::uint64_t offset, std::span<std::uint8_t> out) const override;

 private:
  std::shared_ptr<const Bytes> bytes_;
};

// Sees every block of the file once, in order, as an open reads it (the host hashes the file this way).
class BlockObserver {
 public:
  virtual ~BlockObserver() = default;
  virtual void observe(std::shared_ptr<const Bytes> block) = 0;
};

}  // namespace kivora
