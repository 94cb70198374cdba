// Writes .kivora files from code, for tests, fuzz corpora and demos. A development tool: it
// writes whatever it is told to, including broken files.
//
//   using namespace kivora::packer;
//   kivora::MasterKey key = test_key();
//
//   // A well-formed memory:
//   kivora::Bytes file = seal(zip({stored("manifest.json", text("{}")),
//                                  deflated("chat.json", text("{\"messages\":[]}")),
//                                  stored("media/a.jpg", text("jpeg"))}),
//                             key);
//
//   // Malformed ZIP entries are a field away:
//   ZipEntry e = stored("notes.txt", text("x"));
//   e.bad_crc = true;                       // or e.flags |= 1 (encrypted), e.method = 12 (bzip2)
//   ZipImage image = build_zip({e});        // image.local_offsets / central_offset to damage by hand
//
//   // Container faults: frames with any tag, raw frames, header fields, truncation:
//   ContainerBuilder b(key);
//   b.push(text("hello"), kTagMessage).push(text(""), kTagFinal).raw({1, 2});
//   kivora::Bytes f = b.bytes();           // f[4] = 2 for a bad version, f.resize(n) to truncate
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sodium.h>

#include "kivora/bytes.h"
#include "kivora/master_key.h"

namespace kivora::packer {

inline constexpr std::uint8_t kTagMessage = 0;
inline constexpr std::uint8_t kTagPush = 1;
inline constexpr std::uint8_t kTagRekey = 2;
inline constexpr std::uint8_t kTagFinal = 3;

inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflate = 8;
inline constexpr std::uint16_t kFlagEncrypted = 1u << 0;
inline constexpr std::uint16_t kFlagUtf8 = 1u << 11;

inline constexpr std::size_t kHeaderSize = 102;
inline constexpr std::size_t kDefaultFrameSize = 1u << 20;

// The bytes of a text, for building entries and messages.
Bytes text(std::string_view s);

// A fixed master key derived from `seed`, so tests and fuzz corpora agree on it.
MasterKey test_key(std::uint8_t seed = 1);

// 64 hexadecimal characters (either case) to a key; nothing for anything else.
std::optional<MasterKey> parse_key_hex(std::string_view hex);

struct ZipEntry {
  std::string name;  // raw name bytes, written as given
  Bytes data;        // uncompressed data
  // 8 compresses with raw deflate; any other number writes `data` as it is under that number.
  std::uint16_t method = kMethodStored;
  std::uint16_t flags = 0;  // general-purpose bits, written to both headers
  bool bad_crc = false;     // write a CRC32 that does not match the data
  bool directory = false;   // mark as a directory in the external attributes
};

ZipEntry stored(std::string name, Bytes data);
ZipEntry deflated(std::string name, Bytes data);

struct ZipImage {
  Bytes bytes;
  std::vector<std::size_t> local_offsets;  // offset of each entry's local header
  std::size_t central_offset = 0;          // offset of the central directory
  std::size_t end_offset = 0;              // offset of the end-of-central-directory record
};

ZipImage build_zip(const std::vector<ZipEntry>& entries);
Bytes zip(const std::vector<ZipEntry>& entries);

// Writes a container frame by frame: the header at construction (random data key and nonces),
// then frames. The key material is wiped when the builder goes away.
class ContainerBuilder {
 public:
  explicit ContainerBuilder(const MasterKey& master_key);
  ~ContainerBuilder();
  ContainerBuilder(const ContainerBuilder&) = delete;
  ContainerBuilder& operator=(const ContainerBuilder&) = delete;

  // Encrypts one message with any tag byte (values outside 0-3 included) and frames it.
  ContainerBuilder& push(ByteView message, std::uint8_t tag = kTagMessage);
  // Appends a length field and bytes as given, e.g. a short or lying frame.
  ContainerBuilder& frame(std::uint32_t length_field, ByteView body);
  // Appends bytes as given.
  ContainerBuilder& raw(ByteView bytes);

  const Bytes& bytes() const { return out_; }
  // Hands over the file written so far, leaving the builder empty.
  Bytes take() { return std::move(out_); }

 private:
  std::array<std::uint8_t, crypto_secretstream_xchacha20poly1305_KEYBYTES> data_key_{};
  crypto_secretstream_xchacha20poly1305_state state_{};
  Bytes out_;
};

// The payload in frames of `frame_size` bytes, the last one tagged FINAL (an empty payload is one
// empty FINAL frame).
Bytes seal(ByteView payload, const MasterKey& master_key, std::size_t frame_size = kDefaultFrameSize);

}  // namespace kivora::packer
