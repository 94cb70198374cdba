#include "zip_walk.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace kivora::zip {
namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint16_t kFlagEncrypted = 1u << 0;
constexpr std::uint16_t kFlagDescriptor = 1u << 3;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint16_t kZip64Extra = 0x0001;
// The central directory is kept in memory up to this size; a larger one is read back from the file.
constexpr std::uint64_t kMaxTail = 64u << 20;
constexpr std::size_t kInflateStep = 256 * 1024;
constexpr std::uint64_t kMaxReserve = 8u << 20;

std::uint64_t le(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

class KeptAccess final : public RandomAccess {
 public:
  KeptAccess(std::map<std::uint64_t, Bytes> kept, std::shared_ptr<const RandomAccess> payload)
      : payload_(std::move(payload)) {
    for (auto& [at, bytes] : kept) kept_.emplace(at, std::make_shared<const Bytes>(std::move(bytes)));
  }
  std::uint64_t size() const override { return payload_->size(); }
  Result<Ok> read_at(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    if (const auto held = view(offset, out.size())) {
      std::memcpy(out.data(), held->data(), out.size());
      return Ok{};
    }
    return payload_->read_at(offset, out);
  }
  std::optional<SharedBytes> view(std::uint64_t offset, std::size_t size) const override {
    auto stretch = kept_.upper_bound(offset);
    if (stretch == kept_.begin()) return std::nullopt;
    --stretch;
    const Bytes& bytes = *stretch->second;
    if (offset + size > stretch->first + bytes.size()) return std::nullopt;
    return SharedBytes(stretch->second, static_cast<std::size_t>(offset - stretch->first), size);
  }

 private:
  std::map<std::uint64_t, std::shared_ptr<const Bytes>> kept_;
  std::shared_ptr<const RandomAccess> payload_;
};

}  // namespace

Walk::Walk(std::function<bool(const std::string&)> keep) : keep_(std::move(keep)) {}

Walk::~Walk() {
  if (inflater_) inflateEnd(&*inflater_);
}

const EntryCheck* Walk::check_at(std::uint64_t data_offset) const {
  const auto found = checks_.find(data_offset);
  return found == checks_.end() ? nullptr : &found->second;
}

std::shared_ptr<const RandomAccess> Walk::over(std::shared_ptr<const RandomAccess> payload) {
  return std::make_shared<KeptAccess>(std::move(kept_), std::move(payload));
}

void Walk::keep_from(std::uint64_t at, ByteView bytes) {
  if (!kept_.empty()) {
    auto& last = *kept_.rbegin();
    if (last.first + last.second.size() == at) {
      last.second.insert(last.second.end(), bytes.begin(), bytes.end());
      return;
    }
  }
  kept_.emplace(at, Bytes(bytes.begin(), bytes.end()));
}

void Walk::feed(ByteView piece) {
  while (!piece.empty()) {
    switch (stage_) {
      case Stage::lost:
        at_ += piece.size();
        return;
      case Stage::tail: {
        tail_kept_ += piece.size();
        if (tail_kept_ > kMaxTail) {
          kept_.erase(record_at_);
          stage_ = Stage::lost;
          continue;
        }
        keep_from(at_, piece);
        at_ += piece.size();
        return;
      }
      case Stage::data: {
        const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(data_left_, piece.size()));
        data(piece.first(step));
        piece = piece.subspan(step);
        at_ += step;
        data_left_ -= step;
        if (data_left_ == 0) finish_entry();
        continue;
      }
      case Stage::signature:
      case Stage::header:
      case Stage::names: {
        if (pending_.empty()) record_at_ = at_;
        const std::size_t step = std::min(wanted_ - pending_.size(), piece.size());
        pending_.insert(pending_.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(step));
        piece = piece.subspan(step);
        at_ += step;
        if (pending_.size() == wanted_) start_entry();
        continue;
      }
    }
  }
}

// A record has been gathered: move on to the next stage.
void Walk::start_entry() {
  if (stage_ == Stage::signature) {
    const auto signature = static_cast<std::uint32_t>(le(pending_.data(), 4));
    if (signature == kLocalSignature) {
      stage_ = Stage::header;
      wanted_ = kLocalHeaderSize;
    } else if (signature == kCentralSignature || signature == kEndSignature || signature == kEnd64Signature) {
      stage_ = Stage::tail;
      tail_kept_ = pending_.size();
      keep_from(record_at_, pending_);
    } else {
      stage_ = Stage::lost;
    }
    if (stage_ != Stage::header) pending_.clear();
    return;
  }
  const std::uint8_t* h = pending_.data();
  const std::size_t name_size = static_cast<std::size_t>(le(h + 26, 2));
  const std::size_t extra_size = static_cast<std::size_t>(le(h + 28, 2));
  if (stage_ == Stage::header) {
    stage_ = Stage::names;
    wanted_ = kLocalHeaderSize + name_size + extra_size;
    if (wanted_ > pending_.size()) return;
  }

  const auto flags = static_cast<std::uint16_t>(le(h + 6, 2));
  entry_ = EntryCheck{};
  entry_.method = static_cast<std::uint16_t>(le(h + 8, 2));
  entry_.compressed_size = le(h + 18, 4);
  declared_size_ = le(h + 22, 4);
  for (std::size_t at = kLocalHeaderSize + name_size; at + 4 <= wanted_;) {
    const auto id = le(h + at, 2);
    const std::size_t size = static_cast<std::size_t>(le(h + at + 2, 2));
    const std::size_t body = at + 4;
    if (body + size > wanted_) break;
    if (id == kZip64Extra) {
      std::size_t field = body;
      if (declared_size_ == 0xFFFFFFFF && field + 8 <= body + size) declared_size_ = le(h + field, 8), field += 8;
      if (entry_.compressed_size == 0xFFFFFFFF && field + 8 <= body + size) entry_.compressed_size = le(h + field, 8);
    }
    at = body + size;
  }
  std::string name(reinterpret_cast<const char*>(h + kLocalHeaderSize), name_size);
  std::replace(name.begin(), name.end(), '\\', '/');
  keep_from(record_at_, pending_);
  pending_.clear();

  if ((flags & kFlagDescriptor) != 0) {  // the data's end is known only from the central directory
    stage_ = Stage::lost;
    return;
  }
  data_at_ = at_;
  data_left_ = entry_.compressed_size;
  checkable_ = (flags & kFlagEncrypted) == 0 &&
               (entry_.method == kMethodStored || entry_.method == kMethodDeflate);
  keeping_ = checkable_ && keep_(name);
  if (keeping_) {
    // The stretch grows by the entry's data: room for it now (as far as a claim is believed) spares copies.
    Bytes& stretch = kept_.rbegin()->second;
    stretch.reserve(stretch.size() + static_cast<std::size_t>(std::min<std::uint64_t>(entry_.compressed_size, kMaxReserve)));
  }
  entry_.crc = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
  if (checkable_ && !keeping_ && entry_.method == kMethodDeflate) {
    inflater_.emplace();
    std::memset(&*inflater_, 0, sizeof(z_stream));
    if (inflateInit2(&*inflater_, -MAX_WBITS) != Z_OK) {
      inflater_.reset();
      entry_.damaged = true;
    }
  }
  stage_ = Stage::data;
  if (data_left_ == 0) finish_entry();
}

void Walk::data(ByteView piece) {
  if (keeping_) {
    keep_from(at_, piece);
    return;
  }
  if (!checkable_ || entry_.damaged) return;
  if (entry_.method == kMethodStored) {
    for (std::size_t at = 0; at < piece.size();) {
      const auto step = static_cast<uInt>(std::min<std::size_t>(piece.size() - at, UINT_MAX));
      entry_.crc = static_cast<std::uint32_t>(crc32(entry_.crc, piece.data() + at, step));
      at += step;
    }
    entry_.size += piece.size();
    return;
  }
  if (!inflater_) return;
  z_stream& z = *inflater_;
  inflated_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kInflateStep, declared_size_ + 1)));
  z.next_in = const_cast<Bytef*>(piece.data());
  z.avail_in = static_cast<uInt>(piece.size());  // pieces are frames, far below 4 GiB
  while (z.avail_in > 0) {
    z.next_out = inflated_.data();
    z.avail_out = static_cast<uInt>(inflated_.size());
    const int status = inflate(&z, Z_NO_FLUSH);
    const std::size_t produced = inflated_.size() - z.avail_out;
    // Like the archive's reader, take no more than the declared size: a bomb stops there (and then fails
    // its CRC32) instead of being followed.
    const std::size_t taken = static_cast<std::size_t>(std::min<std::uint64_t>(produced, declared_size_ - entry_.size));
    entry_.crc = static_cast<std::uint32_t>(crc32(entry_.crc, inflated_.data(), static_cast<uInt>(taken)));
    entry_.size += taken;
    if (taken < produced) {
      inflateEnd(&z);
      inflater_.reset();
      return;
    }
    if (status == Z_STREAM_END) break;
    if (status != Z_OK && status != Z_BUF_ERROR) {
      entry_.damaged = true;
      break;
    }
    if (status == Z_BUF_ERROR && produced == 0) break;
  }
}

void Walk::finish_entry() {
  if (inflater_) {
    inflateEnd(&*inflater_);
    inflater_.reset();
  }
  if (!keeping_ && checkable_ && stage_ == Stage::data) checks_.insert_or_assign(data_at_, entry_);
  keeping_ = false;
  stage_ = Stage::signature;
  wanted_ = 4;
}

}  // namespace kivora::zip
