#include "inflate_cursor.h"

#include <algorithm>

namespace kivora {
namespace {

constexpr std::size_t kInput = 256 * 1024;

}  // namespace

InflateCursor::InflateCursor(const MediaLocation& media)
    : media_(media), input_(static_cast<std::size_t>(std::min<std::uint64_t>(kInput, media.compressed_size + 1))) {
  ok_ = inflateInit2(&z_, -MAX_WBITS) == Z_OK;
}

InflateCursor::~InflateCursor() {
  if (ok_) inflateEnd(&z_);
}

Result<Bytes> InflateCursor::read(const RandomAccess& payload, std::uint64_t offset, std::size_t length) {
  if (!ok_) return fail("no se pudo descomprimir");
  Bytes out(length);
  Bytes skipped(static_cast<std::size_t>(std::min<std::uint64_t>(kInput, offset - std::min(offset, produced_))));
  std::size_t got = 0;
  while (got < length && !ended_) {
    if (z_.avail_in == 0) {
      if (consumed_ >= media_.compressed_size) break;
      const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(input_.size(), media_.compressed_size - consumed_));
      if (auto r = payload.read_at(media_.data_offset + consumed_, std::span(input_.data(), step)); !r) {
        ok_ = false;
        return fail(r.error());
      }
      consumed_ += step;
      z_.next_in = input_.data();
      z_.avail_in = static_cast<uInt>(step);
    }
    const bool skipping = produced_ < offset;
    std::uint8_t* target = skipping ? skipped.data() : out.data() + got;
    const std::size_t room =
        skipping ? static_cast<std::size_t>(std::min<std::uint64_t>(skipped.size(), offset - produced_)) : length - got;
    z_.next_out = target;
    z_.avail_out = static_cast<uInt>(std::min<std::size_t>(room, 1u << 30));
    const int status = inflate(&z_, Z_NO_FLUSH);
    const auto n = static_cast<std::size_t>(z_.next_out - target);
    produced_ += n;
    if (!skipping) got += n;
    if (produced_ > media_.size) {
      ok_ = false;
      return fail("el tamaño descomprimido no coincide con el declarado");
    }
    if (status == Z_STREAM_END) ended_ = true;
    else if (status != Z_OK && !(status == Z_BUF_ERROR && n > 0)) {
      ok_ = false;
      return fail("datos comprimidos dañados");
    }
  }
  out.resize(got);
  return out;
}

Result<Bytes> InflateCursors::read(const RandomAccess& payload, const MediaLocation& media, std::uint64_t offset,
                                   std::size_t length) {
  std::unique_ptr<InflateCursor> cursor;
  {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(cursors_.begin(), cursors_.end(), [&](const auto& c) {
      return c->reads(media) && c->position() <= offset;
    });
    if (found != cursors_.end()) {
      cursor = std::move(*found);
      cursors_.erase(found);
    }
  }
  if (!cursor) cursor = std::make_unique<InflateCursor>(media);
  auto bytes = cursor->read(payload, offset, length);
  if (bytes) {
    std::lock_guard lock(mutex_);
    cursors_.push_front(std::move(cursor));
    if (cursors_.size() > kKept) cursors_.pop_back();
  }
  return bytes;
}

}  // namespace kivora
