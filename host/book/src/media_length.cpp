#include "media_length.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace book {
namespace {

std::uint64_t read_le(const std::uint8_t* p, int n) {
  std::uint64_t value = 0;
  for (int i = n - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

std::uint64_t read_be(const std::uint8_t* p, int n) {
  std::uint64_t value = 0;
  for (int i = 0; i < n; ++i) value = (value << 8) | p[i];
  return value;
}

// The last page's granule position counts samples; Opus always at 48 kHz after the pre-skip of its head.
std::optional<double> ogg_seconds(kivora::ByteView bytes) {
  const auto* data = bytes.data();
  const std::size_t size = bytes.size();
  if (size < 47 || std::memcmp(data, "OggS", 4) != 0) return std::nullopt;
  const std::uint8_t* head = data + 27 + data[26];
  if (head + 19 > data + size) return std::nullopt;
  double rate = 0;
  std::uint64_t pre_skip = 0;
  if (std::memcmp(head, "OpusHead", 8) == 0) {
    rate = 48000;
    pre_skip = read_le(head + 10, 2);
  } else if (head + 16 <= data + size && std::memcmp(head, "\x01vorbis", 7) == 0) {
    rate = static_cast<double>(read_le(head + 12, 4));
  }
  if (rate <= 0) return std::nullopt;
  for (std::size_t at = size - 27; at > 0; --at) {
    if (std::memcmp(data + at, "OggS", 4) != 0) continue;
    const std::uint64_t granule = read_le(data + at + 6, 8);
    if (granule == ~std::uint64_t{0} || granule < pre_skip) return std::nullopt;
    return static_cast<double>(granule - pre_skip) / rate;
  }
  return std::nullopt;
}

// The movie header ("mvhd") inside the top-level "moov" box gives a timescale and a duration.
std::optional<double> mp4_seconds(kivora::ByteView bytes) {
  const auto* data = bytes.data();
  const std::size_t size = bytes.size();
  const auto find_box = [&](std::size_t from, std::size_t to, std::string_view type) -> std::optional<std::pair<std::size_t, std::size_t>> {
    std::size_t at = from;
    while (at + 8 <= to) {
      std::uint64_t length = read_be(data + at, 4);
      std::size_t header = 8;
      if (length == 1) {
        if (at + 16 > to) return std::nullopt;
        length = read_be(data + at + 8, 8);
        header = 16;
      } else if (length == 0) {
        length = to - at;
      }
      if (length < header || length > to - at) return std::nullopt;
      if (std::memcmp(data + at + 4, type.data(), 4) == 0) return std::pair{at + header, at + length};
      at += length;
    }
    return std::nullopt;
  };
  if (size < 12 || std::memcmp(data + 4, "ftyp", 4) != 0) return std::nullopt;
  const auto moov = find_box(0, size, "moov");
  if (!moov) return std::nullopt;
  const auto mvhd = find_box(moov->first, moov->second, "mvhd");
  if (!mvhd || mvhd->second - mvhd->first < 32) return std::nullopt;
  const std::uint8_t* p = data + mvhd->first;
  std::uint64_t timescale = 0;
  std::uint64_t duration = 0;
  if (p[0] == 1) {
    timescale = read_be(p + 20, 4);
    duration = read_be(p + 24, 8);
  } else {
    timescale = read_be(p + 12, 4);
    duration = read_be(p + 16, 4);
  }
  if (timescale == 0) return std::nullopt;
  return static_cast<double>(duration) / static_cast<double>(timescale);
}

}  // namespace

std::optional<double> media_seconds(kivora::ByteView bytes) {
  if (auto seconds = ogg_seconds(bytes)) return seconds;
  return mp4_seconds(bytes);
}

}  // namespace book
