#include "kivora/streamed_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kivora/unpack.h"
#include "memory_fixtures.h"

namespace kivora {
namespace {

using namespace fixtures;

Result<StreamedMemory> stream(const Bytes& file) {
  return stream_memory(std::make_shared<BytesAccess>(std::make_shared<const Bytes>(file)), key());
}

Bytes random_bytes(std::size_t size, std::uint32_t seed) {
  Bytes bytes(size);
  for (auto& b : bytes) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(seed >> 24);
  }
  return bytes;
}

void put_le(Bytes& bytes, std::size_t at, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The archive with entry `index`'s uncompressed size declared as `size` in both of its headers.
Bytes with_declared_size(const std::vector<ZipEntry>& entries, std::size_t index, std::uint32_t size) {
  packer::ZipImage image = packer::build_zip(entries);
  put_le(image.bytes, image.local_offsets[index] + 22, size, 4);
  std::size_t at = image.central_offset;
  for (std::size_t i = 0; i < index; ++i) {
    at += 46 + (image.bytes[at + 28] | image.bytes[at + 29] << 8) + (image.bytes[at + 30] | image.bytes[at + 31] << 8) +
          (image.bytes[at + 32] | image.bytes[at + 33] << 8);
  }
  put_le(image.bytes, at + 24, size, 4);
  return image.bytes;
}

// Opening by streaming and opening whole agree on everything: the failure text, or the contents.
void expect_same_as_whole(const Bytes& file, const std::string& what) {
  SCOPED_TRACE(what);
  auto whole = unpack_memory(file, key());
  auto streamed = stream(file);
  ASSERT_EQ(whole.ok(), streamed.ok()) << (whole.ok() ? streamed.error() : whole.error());
  if (!whole.ok()) {
    EXPECT_EQ(streamed.error(), whole.error());
    return;
  }
  EXPECT_EQ(streamed->manifest, whole->manifest);
  EXPECT_EQ(streamed->chat, whole->chat);
  ASSERT_EQ(streamed->themes.size(), whole->themes.size());
  for (std::size_t i = 0; i < whole->themes.size(); ++i) {
    EXPECT_EQ(theme_to_json(streamed->themes[i]), theme_to_json(whole->themes[i]));
  }
  ASSERT_EQ(streamed->media.size(), whole->media.size());
  auto place = streamed->media.begin();
  for (const auto& [name, bytes] : whole->media) {
    EXPECT_EQ(place->first, name);
    auto read = streamed->read_media(place->second, 0, bytes.size() + 10);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(str(*read), str(bytes)) << name;
    ++place;
  }
}

TEST(StreamMemory, AgreesWithTheWholeOpenOnGoodAndBrokenFiles) {
  ZipEntry bad_crc = stored("notes.txt", text("n"));
  bad_crc.bad_crc = true;
  ZipEntry bad_crc_deflated = deflated("media/x.jpg", text("deflated data"));
  bad_crc_deflated.bad_crc = true;
  ZipEntry bad_crc_chat = deflated("chat.json", text("{}"));
  bad_crc_chat.bad_crc = true;
  ZipEntry encrypted = stored("export/readme.txt", text("r"));
  encrypted.flags |= packer::kFlagEncrypted;
  ZipEntry bzip2 = stored("media/b.jpg", text("BZh91AY&SY"));
  bzip2.method = 12;
  // Sizes only in the data descriptor as far as a forward reader knows: the walk cannot follow it.
  ZipEntry described = stored("media/d.bin", random_bytes(5000, 9));
  described.flags |= 1u << 3;
  ZipEntry described_bad = deflated("media/e.bin", random_bytes(3000, 10));
  described_bad.flags |= 1u << 3;
  described_bad.bad_crc = true;

  const std::vector<ZipEntry> rich = with_basics({
      stored("media/b.jpg", random_bytes(70'000, 1)),
      deflated("media/a.txt", text(std::string(50'000, 'a'))),
      stored("media\\sub\\c.png", random_bytes(10, 2)),
      stored("media/", {}),
      stored("themes/t/theme.json", text(theme_json("t", true))),
      stored("themes/t/scene.html", text("<p>\xff</p>")),
      deflated("themes/t/scene.css", text("p{}")),
      stored("media/b.jpg", random_bytes(9000, 3)),
      stored("other/ignored.bin", random_bytes(2000, 4)),
  });
  struct Case {
    std::string what;
    Bytes file;
  };
  std::vector<Case> cases{
      {"rich, small frames", memory_file(rich, 1000)},
      {"rich, one frame", memory_file(rich, 1u << 20)},
      {"only the basics", memory_file(with_basics({}))},
      {"bad CRC in an ignored entry", memory_file(with_basics({bad_crc}))},
      {"bad CRC in deflated media", memory_file(with_basics({bad_crc_deflated}))},
      {"bad CRC in the chat", memory_file({stored("manifest.json", text("{}")), bad_crc_chat})},
      {"encrypted entry", memory_file(with_basics({encrypted}))},
      {"bzip2 entry", memory_file(with_basics({bzip2}))},
      {"data descriptor flag", memory_file(with_basics({described, stored("media/z", text("z"))}))},
      {"data descriptor flag and bad CRC", memory_file(with_basics({described_bad}))},
      {"missing chat", memory_file({stored("manifest.json", text("{}"))})},
      {"missing both", memory_file({stored("notes.txt", text("x"))})},
      {"no zip", packer::seal(text("not a zip"), key())},
      {"empty payload", packer::seal(Bytes{}, key())},
      {"inflates past its declared size",
       packer::seal(with_declared_size(with_basics({deflated("media/bomb", Bytes(200'000, 0))}), 2, 1000), key())},
      {"stored sizes disagree",
       packer::seal(with_declared_size(with_basics({stored("media/s", random_bytes(100, 5))}), 2, 99), key())},
  };
  packer::ZipImage damaged = packer::build_zip(with_basics({stored("media/a", text("a"))}));
  damaged.bytes[damaged.central_offset + 46 + std::string("manifest.json").size()] ^= 0xff;
  const Bytes damaged_file = packer::seal(damaged.bytes, key(), 100);
  cases.push_back({"damaged central directory", damaged_file});
  Bytes file = memory_file(rich, 1000);
  cases.push_back({"wrong magic", file});
  cases.back().file[0] = 'X';
  cases.push_back({"version 2", file});
  cases.back().file[4] = 2;
  cases.push_back({"damaged wrapped key", file});
  cases.back().file[40] ^= 1;
  cases.push_back({"damaged frame", file});
  cases.back().file[file.size() / 2] ^= 1;
  cases.push_back({"cut short", Bytes(file.begin(), file.end() - 1)});
  cases.push_back({"header only", Bytes(file.begin(), file.begin() + 102)});
  cases.push_back({"101 bytes", Bytes(file.begin(), file.begin() + 101)});
  cases.push_back({"trailing bytes", file});
  cases.back().file.insert(cases.back().file.end(), {1, 2, 3});
  for (const Case& c : cases) expect_same_as_whole(c.file, c.what);
  EXPECT_EQ(stream(damaged_file).error(), "zip interno inválido: directorio central dañado en la entrada 2");
}

TEST(StreamMemory, ReadsAnyRangeOfAStoredOrDeflatedMedia) {
  const Bytes video = random_bytes(3'000'000, 7);
  Bytes text_file(400'000);
  for (std::size_t i = 0; i < text_file.size(); ++i) text_file[i] = static_cast<std::uint8_t>('a' + i % 7);
  // Frames of odd sizes, so that ranges start and end inside frames and across saved states.
  const Bytes file = memory_file(with_basics({stored("media/v.mp4", video), deflated("media/t.txt", text_file)}), 7777);
  auto m = stream(file);
  ASSERT_TRUE(m.ok()) << m.error();
  struct Range {
    std::uint64_t offset;
    std::size_t length;
  };
  const std::vector<std::pair<std::string, const Bytes*>> files{{"v.mp4", &video}, {"t.txt", &text_file}};
  for (const auto& [name, bytes] : files) {
    const MediaLocation& place = m->media.at(name);
    EXPECT_EQ(place.size, bytes->size());
    // Forward and backward, as a player seeks: a deflated file's reads go on from where one stopped.
    const std::vector<Range> ranges{{0, 1}, {7700, 200}, {262'000, 600'000}, {bytes->size() - 5, 100},
                                    {bytes->size(), 10}, {123'457, 1}, {123'458, 70'000}, {5, 5}};
    for (const Range r : ranges) {
      auto read = m->read_media(place, r.offset, r.length);
      ASSERT_TRUE(read.ok()) << read.error();
      const std::size_t start = std::min<std::size_t>(r.offset, bytes->size());
      const std::size_t end = std::min<std::size_t>(start + r.length, bytes->size());
      EXPECT_EQ(*read, Bytes(bytes->begin() + start, bytes->begin() + end)) << name << " at " << r.offset;
    }
  }
}

// Blocks reach the observer in order and cover the whole file, bytes after the end of the stream included.
TEST(StreamMemory, ObserverSeesEveryByteOnceInOrder) {
  class Collect final : public BlockObserver {
   public:
    void observe(std::shared_ptr<const Bytes> block) override { seen.insert(seen.end(), block->begin(), block->end()); }
    Bytes seen;
  };
  Bytes file = memory_file(with_basics({stored("media/v", random_bytes(9'000'000, 3))}), 65536);
  file.insert(file.end(), {9, 9, 9});
  for (const Bytes& f : {file, Bytes(file.begin(), file.end() - 100)}) {
    Collect observer;
    (void)stream_memory(std::make_shared<BytesAccess>(std::make_shared<const Bytes>(f)), key(), &observer);
    EXPECT_EQ(observer.seen, f);
  }
}

TEST(StreamMemory, RefusesAnEntryReadWholeThatDeclaresAnAbsurdSize) {
  const Bytes zip = with_declared_size(with_basics({}), 1, 0xF0000000u);
  auto m = stream(packer::seal(zip, key()));
  ASSERT_FALSE(m.ok());
  EXPECT_EQ(m.error(), "lectura zip: \"chat.json\": declara 4026531840 bytes sin comprimir, más de los 1073741824 admitidos");
}

TEST(StreamMemory, AReadOfAFileChangedAfterTheOpenFailsInsteadOfGivingOtherBytes) {
  auto bytes = std::make_shared<Bytes>(memory_file(with_basics({stored("media/v", random_bytes(500'000, 4))}), 4096));
  auto m = stream_memory(std::make_shared<BytesAccess>(bytes), key());
  ASSERT_TRUE(m.ok()) << m.error();
  (*bytes)[bytes->size() / 2] ^= 1;
  auto read = m->read_media(m->media.at("v"), 0, 500'000);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "descifrado falló (chunk)");
}

}  // namespace
}  // namespace kivora
