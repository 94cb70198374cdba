// The inner archive on damaged or unusual ZIP payloads, fed past the container.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "memory_fixtures.h"
#include "unpack_payload.h"

namespace kivora {
namespace {

using namespace fixtures;
using packer::ZipImage;

// Offsets inside the ZIP records.
constexpr std::size_t kLocalMethod = 8, kLocalCompressed = 18, kLocalUncompressed = 22;
// Each size field sits two bytes further on than in the local header (18 becomes 20, 22 becomes
// 24), because a central record has one more 16-bit version field before them.
constexpr std::size_t kCentralCompressed = 20, kCentralUncompressed = 24, kCentralLocalOffset = 42;
// Length of a central record's fixed part; the entry name follows it directly.
constexpr std::size_t kCentralRecord = 46;

// Overwrites four bytes in place, lowest byte first as ZIP stores numbers: 0x10000000 is written
// as 00 00 00 10. Nothing is inserted, so all recorded offsets stay valid. There is no bounds
// check, so at + 3 must lie inside the buffer.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Three entries: manifest (stored), chat (deflated), notes.txt (stored).
ZipImage sample() {
  return packer::build_zip({stored("manifest.json", text("{}")), deflated("chat.json", text(std::string(300, 'c'))),
                            stored("notes.txt", text("some notes"))});
}

// Walks the directory by adding up record lengths. The sizes are those of the names in sample(),
// in order, so a renamed or reordered entry must be changed here too. Index 2 gives central_offset
// + (46 + 13) + (46 + 9) = central_offset + 114. This holds while the records carry no extra field
// or comment.
std::size_t central_of(const ZipImage& image, std::size_t index) {
  static const std::size_t name_sizes[] = {13, 9, 9};
  std::size_t at = image.central_offset;
  for (std::size_t i = 0; i < index; ++i) at += kCentralRecord + name_sizes[i];
  return at;
}

// Sets an entry's compressed and uncompressed sizes in both of its headers.
void set_sizes(ZipImage& image, std::size_t index, std::uint32_t compressed, std::uint32_t uncompressed) {
  // Both headers get the same values so that they still agree; a mismatch would be reported as a
  // damaged local header before the data is ever read.
  const std::size_t local = image.local_offsets[index];
  const std::size_t central = central_of(image, index);
  put32(image.bytes, local + kLocalCompressed, compressed);
  put32(image.bytes, local + kLocalUncompressed, uncompressed);
  put32(image.bytes, central + kCentralCompressed, compressed);
  put32(image.bytes, central + kCentralUncompressed, uncompressed);
}

// Success comes back as "<ok>", which equals none of the expected messages, so a damaged payload
// that is accepted shows up as a plain mismatch.
std::string error_of(Bytes payload) {
  auto r = unpack_payload(std::move(payload));
  return r.ok() ? "<ok>" : r.error();
}

// The baseline for the damage cases below: the untouched sample unpacks, so their errors come from
// the damage.
TEST(InnerArchive, SampleOpens) {
  const auto r = unpack_payload(sample().bytes);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(str(r->chat), std::string(300, 'c'));
}

// The start of each message names the stage that failed: "zip interno inválido" for the directory,
// "entrada zip" for opening an entry, "lectura zip" for reading its data. A damage function must
// therefore leave the earlier stages intact.
TEST(InnerArchive, HostileArchivesFailWithTheirStage) {
  struct Case {
    const char* name;
    std::function<void(ZipImage&)> damage;
    std::string message;
  } cases[] = {
      {"central directory cut off",
       [](ZipImage& z) { z.bytes.erase(z.bytes.begin() + z.central_offset + 20, z.bytes.begin() + z.end_offset); },
       "zip interno inválido: no se encontró un directorio central válido"},
      {"end record claims more entries than the directory holds",
       [](ZipImage& z) {
         // Bytes 8 and 10 of the end record are the low bytes of its two entry counts, for this
         // disk and in total. Both go from 3 to 4 so that they agree, and the reader then looks
         // for a fourth record that is not there.
         z.bytes[z.end_offset + 8] = 4;
         z.bytes[z.end_offset + 10] = 4;
       },
       "zip interno inválido: directorio central dañado en la entrada 4"},
      {"second central record damaged", [](ZipImage& z) { z.bytes[central_of(z, 1)] = 'X'; },
       "zip interno inválido: directorio central dañado en la entrada 2"},
      {"end record only partly there", [](ZipImage& z) { z.bytes.resize(z.end_offset + 10); },
       "zip interno inválido: no se encontró un directorio central válido"},
      {"local header signature damaged", [](ZipImage& z) { z.bytes[z.local_offsets[1] + 1] = 'Q'; },
       "entrada zip: \"chat.json\" tiene la cabecera local dañada"},
      {"local method differs from the central one",
       [](ZipImage& z) { z.bytes[z.local_offsets[2] + kLocalMethod] = 8; },
       "entrada zip: \"notes.txt\" tiene la cabecera local dañada"},
      {"local header offset outside the archive",
       [](ZipImage& z) { put32(z.bytes, central_of(z, 2) + kCentralLocalOffset, 0x7fffffff); },
       "entrada zip: \"notes.txt\" tiene la cabecera local dañada"},
      {"stored data runs past the end",
       [](ZipImage& z) { set_sizes(z, 2, 0x10000000, 0x10000000); },
       "lectura zip: \"notes.txt\": los datos exceden el archivo"},
      {"stored sizes disagree", [](ZipImage& z) { set_sizes(z, 2, 10, 9); },
       "lectura zip: \"notes.txt\": tamaños inconsistentes en una entrada sin compresión"},
      {"deflated data longer than declared",
       [](ZipImage& z) {
         // The real compressed size is the gap between two local headers less the 30-byte fixed
         // header and the 9-byte name. It is written back unchanged, so the uncompressed size is
         // the sole lie: 200 bytes can be inflated, but their CRC32 is not that of the full 300.
         const std::size_t compressed = z.local_offsets[2] - z.local_offsets[1] - 30 - 9;
         set_sizes(z, 1, static_cast<std::uint32_t>(compressed), 200);
       },
       "lectura zip: \"chat.json\": el CRC32 no coincide"},
      {"deflated data shorter than declared",
       [](ZipImage& z) {
         // Same derivation as above, now with a declared size of 5000: the stream ends after 300
         // bytes, so the size check reports it.
         const std::size_t compressed = z.local_offsets[2] - z.local_offsets[1] - 30 - 9;
         set_sizes(z, 1, static_cast<std::uint32_t>(compressed), 5000);
       },
       "lectura zip: \"chat.json\": el tamaño descomprimido no coincide con el declarado"},
      {"deflated data damaged",
       [](ZipImage& z) {
         // Starts after the header and name, so the entry still opens and the fault appears while
         // inflating. A first byte of 0xFF selects deflate's reserved block type, which no decoder
         // accepts.
         for (std::size_t i = z.local_offsets[1] + 30 + 9; i < z.local_offsets[2]; ++i) z.bytes[i] = 0xFF;
       },
       "lectura zip: \"chat.json\": datos comprimidos dañados"},
  };
  for (const Case& c : cases) {
    // A fresh image for each case, so that damage does not add up.
    ZipImage image = sample();
    c.damage(image);
    EXPECT_EQ(error_of(image.bytes), c.message) << c.name;
  }
}

TEST(InnerArchive, EmptyArchivesHaveNoEntries) {
  Bytes commented = packer::zip({});
  const std::string comment = "an archive comment";
  // Byte 20 of the 22-byte end record is the low byte of the comment length. The text has 18
  // characters, so one byte is enough and the high byte stays zero.
  commented[20] = static_cast<std::uint8_t>(comment.size());
  commented.insert(commented.end(), comment.begin(), comment.end());
  for (const Bytes& payload : {packer::zip({}), commented}) {
    // Both payloads open as valid archives without entries; the complaint comes later, from the
    // missing manifest.
    EXPECT_EQ(error_of(payload), "falta manifest.json");
  }
}

TEST(InnerArchive, DataBeforeTheArchiveIsSkipped) {
  // The offsets stored in the archive are not adjusted for these 64 bytes, so the reader has to
  // work out the shift itself.
  Bytes payload(64, 'J');
  const Bytes zip = packer::zip(with_basics({stored("media/a.jpg", text("AAAA"))}));
  payload.insert(payload.end(), zip.begin(), zip.end());
  const auto r = unpack_payload(std::move(payload));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(str(r->media.at("a.jpg")), "AAAA");
  EXPECT_EQ(str(r->manifest), R"({"title":"t"})");
}

TEST(InnerArchive, DirectoryEntriesAreReadAndIgnored) {
  ZipEntry dir = stored("media/sub/", {});
  dir.directory = true;
  // Directory entries yield no media, yet their data is still read and checked: this one fails on
  // its CRC32 instead of being skipped.
  ZipEntry bad_dir = stored("themes/x/", text("data in a directory entry"));
  bad_dir.directory = true;
  bad_dir.bad_crc = true;
  const auto r = unpack_payload(packer::zip(with_basics({dir})));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_TRUE(r->media.empty());
  EXPECT_EQ(error_of(packer::zip(with_basics({bad_dir}))), "lectura zip: \"themes/x/\": el CRC32 no coincide");
}

TEST(InnerArchive, NamesInMessagesAreDecoded) {
  // Without the UTF-8 flag the name is taken as CP437, where 0xA4 is ñ, so the message holds C3
  // B1. The archive has no manifest either, but the refused entry is reported first.
  ZipEntry e{.name = "media/\xA4.jpg", .data = text("x"), .flags = packer::kFlagEncrypted};
  EXPECT_EQ(error_of(packer::zip({e})), "entrada zip: \"media/\xC3\xB1.jpg\" está cifrada; no se admite cifrado");
}

}  // namespace
}  // namespace kivora
