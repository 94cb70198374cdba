// Byte buffers shared by the core and its callers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kivora {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// An immutable run of bytes that may live inside a larger buffer (for instance a stored ZIP entry
// inside the decrypted payload). Copies share the owner, so handing a 500 MB video to the media
// scheme costs a reference count, not a copy.
class SharedBytes {
 public:
  SharedBytes() = default;
  SharedBytes(std::shared_ptr<const Bytes> owner, std::size_t offset, std::size_t size)
      : owner_(std::move(owner)), offset_(offset), size_(size) {}
  explicit SharedBytes(Bytes bytes) {
    size_ = bytes.size();
    owner_ = std::make_shared<const Bytes>(std::move(bytes));
  }

  ByteView view() const { return owner_ ? ByteView(owner_->data() + offset_, size_) : ByteView(); }
  const std::uint8_t* data() const { return view().data(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  std::shared_ptr<const Bytes> owner_;
  std::size_t offset_ = 0;
  std::size_t size_ = 0;
};

}  // namespace kivora
