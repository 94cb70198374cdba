// A minimal ZIP writer: local headers, data, central directory, end record. No ZIP64.
#include <zlib.h>

#include <climits>
#include <stdexcept>

#include "kivora/packer.h"

namespace kivora::packer {
namespace {

constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kDosTime = 0;
constexpr std::uint16_t kDosDate = (1 << 5) | 1;  // 1980-01-01
constexpr std::uint32_t kDirectoryAttribute = 0x10;

void put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

std::uint32_t narrow32(std::size_t v) {
  if (v > UINT32_MAX) throw std::length_error("zip writer: entry or archive too large");
  return static_cast<std::uint32_t>(v);
}

Bytes raw_deflate(const Bytes& data) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zip writer: deflateInit2 failed");
  }
  Bytes out(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("zip writer: deflate failed");
  return out;
}

struct Written {
  std::uint32_t crc;
  std::uint32_t compressed;
  std::uint32_t uncompressed;
  std::uint32_t offset;
};

}  // namespace

ZipEntry stored(std::string name, Bytes data) {
  return ZipEntry{.name = std::move(name), .data = std::move(data)};
}

ZipEntry deflated(std::string name, Bytes data) {
  return ZipEntry{.name = std::move(name), .data = std::move(data), .method = kMethodDeflate};
}

ZipImage build_zip(const std::vector<ZipEntry>& entries) {
  ZipImage image;
  Bytes& out = image.bytes;
  std::vector<Written> written;
  for (const ZipEntry& e : entries) {
    std::uint32_t crc = static_cast<std::uint32_t>(
        crc32(crc32(0, nullptr, 0), e.data.data(), static_cast<uInt>(narrow32(e.data.size()))));
    if (e.bad_crc) crc ^= 0x5a5a5a5a;
    const Bytes body = e.method == kMethodDeflate ? raw_deflate(e.data) : e.data;
    const Written w{crc, narrow32(body.size()), narrow32(e.data.size()), narrow32(out.size())};
    image.local_offsets.push_back(out.size());
    put32(out, 0x04034b50);
    put16(out, kVersion);
    put16(out, e.flags);
    put16(out, e.method);
    put16(out, kDosTime);
    put16(out, kDosDate);
    put32(out, w.crc);
    put32(out, w.compressed);
    put32(out, w.uncompressed);
    put16(out, narrow32(e.name.size()));
    put16(out, 0);
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.insert(out.end(), body.begin(), body.end());
    written.push_back(w);
  }
  image.central_offset = out.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ZipEntry& e = entries[i];
    const Written& w = written[i];
    put32(out, 0x02014b50);
    put16(out, kVersion);
    put16(out, kVersion);
    put16(out, e.flags);
    put16(out, e.method);
    put16(out, kDosTime);
    put16(out, kDosDate);
    put32(out, w.crc);
    put32(out, w.compressed);
    put32(out, w.uncompressed);
    put16(out, narrow32(e.name.size()));
    put16(out, 0);  // extra field
    put16(out, 0);  // comment
    put16(out, 0);  // disk number
    put16(out, 0);  // internal attributes
    put32(out, e.directory ? kDirectoryAttribute : 0);
    put32(out, w.offset);
    out.insert(out.end(), e.name.begin(), e.name.end());
  }
  image.end_offset = out.size();
  if (entries.size() > 0xffff) throw std::length_error("zip writer: too many entries");
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, narrow32(entries.size()));
  put16(out, narrow32(entries.size()));
  put32(out, narrow32(image.end_offset - image.central_offset));
  put32(out, narrow32(image.central_offset));
  put16(out, 0);
  return image;
}

Bytes zip(const std::vector<ZipEntry>& entries) { return build_zip(entries).bytes; }

}  // namespace kivora::packer
