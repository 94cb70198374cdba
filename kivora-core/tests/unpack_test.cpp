/*
 * Tests unpack_memory from end to end: a list of zip entries is packed into a sealed file, opened
 * with the key and compared with the manifest, chat, media and themes that come out. They cover
 * how entry names are decoded and sorted into those four groups, which of several equal names
 * wins, and which faults end the whole open as opposed to dropping one theme. open_ok() and
 * open_error() wrap the round trip for the two kinds of outcome. The final tests turn to how
 * buffers are shared, to large input and to concurrent use.
 */
#include "kivora/unpack.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "memory_fixtures.h"

namespace kivora {
namespace {

using namespace fixtures;

// A failed open is recorded but does not stop the test: the caller goes on with an empty
// UnpackedMemory and fails on its own checks as well. The error is read just when the expectation
// fails, so a successful result is never asked for one.
UnpackedMemory open_ok(const std::vector<ZipEntry>& entries) {
  auto r = unpack_memory(memory_file(entries), key());
  EXPECT_TRUE(r.ok()) << r.error();
  return r.ok() ? std::move(r).value() : UnpackedMemory{};
}

// Returns a marker on success, so an open that should have failed shows up as a plain mismatch of
// strings.
std::string open_error(const std::vector<ZipEntry>& entries) {
  auto r = unpack_memory(memory_file(entries), key());
  return r.ok() ? "<ok>" : r.error();
}

// Keeps the order in which the container yields its entries, so comparing with a vector checks
// order as well as content.
std::vector<std::string> media_names(const UnpackedMemory& m) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : m.media) names.push_back(name);
  return names;
}

// Leaves the ids unsorted, because the tests also verify the order of the themes.
std::vector<std::string> theme_ids(const UnpackedMemory& m) {
  std::vector<std::string> ids;
  for (const auto& t : m.themes) ids.push_back(t.id);
  return ids;
}

TEST(UnpackMemory, ManifestAndChatAloneGiveNoMediaAndNoThemes) {
  const UnpackedMemory m = open_ok(with_basics({}));
  EXPECT_EQ(str(m.manifest), R"({"title":"t"})");
  EXPECT_EQ(str(m.chat), R"({"messages":[]})");
  EXPECT_TRUE(m.media.empty());
  EXPECT_TRUE(m.themes.empty());
}

TEST(UnpackMemory, ClassifiesNormalisedNamesCaseSensitively) {
  // Backslashes count as slashes, but nothing else is tidied up: a leading "/" or "./", a
  // different letter case or a parent folder makes it another name, so none of the "wrong" entries
  // replaces the real chat or manifest. Folder entries such as "media/sub/" give no media, and
  // neither does "media" without a slash. The name with a leading space keeps it and therefore
  // sorts first.
  const UnpackedMemory m = open_ok(with_basics({
      stored("media/a.jpg", text("A")),
      stored("media\\b.jpg", text("B")),
      deflated("media/sub/c.jpg", text("C")),
      stored("media/", {}),
      stored("media/sub/", {}),
      stored("MEDIA/x.jpg", text("x")),
      stored("Media/y.jpg", text("y")),
      stored("export/chat.json", text("wrong chat")),
      stored("Chat.json", text("wrong chat")),
      stored("/manifest.json", text("wrong manifest")),
      stored("./chat.json", text("wrong chat")),
      stored("notes.txt", text("n")),
      stored("media", text("no slash")),
      stored("media/ spaced name.jpg", text("S")),
  }));
  EXPECT_EQ(media_names(m), (std::vector<std::string>{" spaced name.jpg", "a.jpg", "b.jpg", "sub/c.jpg"}));
  EXPECT_EQ(str(m.media.at("a.jpg")), "A");
  EXPECT_EQ(str(m.media.at("b.jpg")), "B");
  EXPECT_EQ(str(m.media.at("sub/c.jpg")), "C");
  EXPECT_EQ(str(m.chat), R"({"messages":[]})");
  EXPECT_EQ(str(m.manifest), R"({"title":"t"})");
}

TEST(UnpackMemory, MediaAreOrderedByBytes) {
  const UnpackedMemory m = open_ok(with_basics({
      stored("media/b", text("1")),
      stored("media/ab", text("2")),
      stored("media/a", text("3")),
      stored("media/Z", text("4")),
      ZipEntry{.name = "media/\xC3\xA9", .data = text("5"), .flags = packer::kFlagUtf8},
      stored("media/a/b", text("6")),
  }));
  // Upper-case Z (0x5A) comes before a (0x61), "a/b" before "ab" because the slash is 0x2F, and
  // the two-byte é last because 0xC3 is above ASCII. A locale-aware or signed-char comparison
  // would give another order.
  EXPECT_EQ(media_names(m), (std::vector<std::string>{"Z", "a", "a/b", "ab", "b", "\xC3\xA9"}));
}

TEST(UnpackMemory, LaterEntriesReplaceEarlierOnes) {
  // Names are compared after normalising, so "media\\a.jpg" replaces "media/a.jpg" and two media
  // remain. How an entry is compressed plays no part, and the chat may come before the manifest.
  const UnpackedMemory m = open_ok({
      stored("chat.json", text("chat 1")),
      stored("manifest.json", text("manifest 1")),
      stored("media/a.jpg", text("first")),
      deflated("media\\a.jpg", text("second")),
      deflated("chat.json", text("chat 2")),
      stored("manifest.json", text("manifest 2")),
      stored("media/b.jpg", text("only")),
  });
  EXPECT_EQ(str(m.chat), "chat 2");
  EXPECT_EQ(str(m.manifest), "manifest 2");
  EXPECT_EQ(str(m.media.at("a.jpg")), "second");
  EXPECT_EQ(m.media.size(), 2u);
}

// Being present is separate from having content: empty manifest and chat entries satisfy the
// requirement, and an empty media file keeps its name in the result.
TEST(UnpackMemory, EmptyEntriesStillCount) {
  const UnpackedMemory m = open_ok({stored("manifest.json", {}), deflated("chat.json", {}), stored("media/e", {})});
  EXPECT_TRUE(m.manifest.empty());
  EXPECT_TRUE(m.chat.empty());
  ASSERT_EQ(m.media.count("e"), 1u);
  EXPECT_TRUE(m.media.at("e").empty());
}

TEST(UnpackMemory, DecodesNamesByTheirUtf8Flag) {
  // With the flag the name is read as UTF-8, and each of the stray bytes 0xFF and 0xC3 becomes one
  // replacement character instead of failing the open. Without it, 0xA4 is read through code page
  // 437 and comes out as ñ, the bytes C3 B1 in UTF-8.
  const UnpackedMemory m = open_ok(with_basics({
      ZipEntry{.name = "media/\xC3\xB1.jpg", .data = text("utf8"), .flags = packer::kFlagUtf8},
      stored("media/\xA4-437.jpg", text("cp437")),
      ZipEntry{.name = "media/\xFF\xC3.jpg", .data = text("bad"), .flags = packer::kFlagUtf8},
      ZipEntry{.name = "media/\xC3\xB1-437.jpg", .data = text("cp437 pair")},
  }));
  EXPECT_EQ(str(m.media.at("\xC3\xB1.jpg")), "utf8");
  EXPECT_EQ(str(m.media.at("\xC3\xB1-437.jpg")), "cp437");
  EXPECT_EQ(str(m.media.at("\xEF\xBF\xBD\xEF\xBF\xBD.jpg")), "bad");
  // Without the flag each byte is one code page 437 character: 0xC3 is "├", 0xB1 is "▒".
  EXPECT_EQ(str(m.media.at("\xE2\x94\x9C\xE2\x96\x92-437.jpg")), "cp437 pair");
}

// The manifest is reported first when both are missing. An archive with no entries reaches this
// check too, so it is a valid zip that lacks its manifest and not a broken one.
TEST(UnpackMemory, ReportsMissingRequiredEntries) {
  struct Case {
    const char* name;
    std::vector<ZipEntry> entries;
    std::string message;
  } cases[] = {
      {"no chat", {stored("manifest.json", text("m"))}, "falta chat.json"},
      {"chat named Chat.json", {stored("manifest.json", text("m")), stored("Chat.json", text("c"))},
       "falta chat.json"},
      {"chat in a folder", {stored("manifest.json", text("m")), stored("export/chat.json", text("c"))},
       "falta chat.json"},
      {"no manifest", {stored("chat.json", text("c"))}, "falta manifest.json"},
      {"neither", {stored("media/a.jpg", text("a"))}, "falta manifest.json"},
      {"no entries at all", {}, "falta manifest.json"},
  };
  for (const Case& c : cases) EXPECT_EQ(open_error(c.entries), c.message) << c.name;
}

// Failures of the outer container keep their own message, with no zip wording put in front. The
// three cases are a wrong key, a file cut to 50 bytes inside its header, and one whose last byte
// is gone.
TEST(UnpackMemory, PassesContainerFailuresOnUnchanged) {
  const Bytes file = memory_file(with_basics({}));
  EXPECT_EQ(unpack_memory(file, packer::test_key(99)).error(), "llave incorrecta o archivo corrupto");
  EXPECT_EQ(unpack_memory(ByteView(file).first(50), key()).error(), "archivo truncado (header)");
  Bytes cut = file;
  cut.resize(cut.size() - 1);
  EXPECT_EQ(unpack_memory(cut, key()).error(), "truncado (chunk)");
}

TEST(UnpackMemory, PayloadThatIsNoZipFails) {
  // Each payload is sealed properly, so decryption succeeds and the failure comes from the search
  // for the zip directory. Nothing at all, plain text and a block of zeros lead to the same
  // message.
  for (const Bytes& payload : {Bytes{}, text("not a zip archive at all"), Bytes(4096, 0)}) {
    const auto r = unpack_memory(packer::seal(payload, key()), key());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "zip interno inválido: no se encontró un directorio central válido");
  }
}

TEST(UnpackMemory, ThemesAreValidatedAndOrderedByDirectory) {
  // A faulty theme is dropped without failing the open. Reasons here include cut-off JSON, text or
  // a second value after the first, an id that differs from its directory, and a missing
  // descriptor. The path has to be themes, one non-empty directory name and theme.json, so
  // "themes//theme.json", "themes/theme.json" and "themes/e/sub/theme.json" yield nothing. Entries
  // are stored as b, a, c and come out sorted.
  const UnpackedMemory m = open_ok(with_basics({
      stored("themes/b/theme.json", text(theme_json("b"))),
      deflated("themes/a/theme.json", text(theme_json("a"))),
      stored("themes\\c\\theme.json", text(theme_json("c"))),
      stored("themes/nojson/readme.txt", text("no descriptor")),
      stored("themes/broken/theme.json", text("{\"id\":")),
      stored("themes/trailing/theme.json", text(theme_json("trailing") + " x")),
      stored("themes/twovalues/theme.json", text(theme_json("twovalues") + theme_json("twovalues"))),
      stored("themes/badutf8/theme.json", text(R"({"id":"badutf8","label":"\xFF",)" + theme_json("badutf8").substr(1))),
      stored("themes/mismatch/theme.json", text(theme_json("other"))),
      stored("themes//theme.json", text(theme_json(""))),
      stored("themes/theme.json", text(theme_json("theme"))),
      stored("Themes/d/theme.json", text(theme_json("d"))),
      stored("themes/e/", {}),
      stored("themes/e/sub/theme.json", text(theme_json("e"))),
  }));
  EXPECT_EQ(theme_ids(m), (std::vector<std::string>{"a", "b", "c"}));
  for (const auto& t : m.themes) EXPECT_FALSE(t.scene.has_value()) << t.id;
}

TEST(UnpackMemory, ThemeDescriptorTakesWhiteSpaceAroundTheValue) {
  // The counterpart of the trailing " x" that gets a theme dropped: spaces, tabs and line breaks
  // may surround the value, other text may not.
  const UnpackedMemory m = open_ok(with_basics({
      stored("themes/w/theme.json", text(" \n\t" + theme_json("w") + "\r\n ")),
  }));
  EXPECT_EQ(theme_ids(m), (std::vector<std::string>{"w"}));
}

TEST(UnpackMemory, LaterThemeFileReplacesEarlierOne) {
  // Replacement happens before validation. In a the bad text is overwritten by a good descriptor
  // and the theme survives; in b the good one is overwritten by {} and the theme is lost, with no
  // falling back to the earlier version.
  const UnpackedMemory m = open_ok(with_basics({
      stored("themes/a/theme.json", text("not json")),
      stored("themes\\a/theme.json", text(theme_json("a"))),
      stored("themes/b/theme.json", text(theme_json("b"))),
      stored("themes/b/theme.json", text("{}")),
  }));
  EXPECT_EQ(theme_ids(m), (std::vector<std::string>{"a"}));
}

// A scene with malformed UTF-8 is repaired, not refused. The stray 0xFF becomes one replacement
// character, the cut-off pair E2 82 also becomes one, and C0 AF becomes two because neither byte
// can belong to a valid sequence. The literals are split after a hex escape since a following b or
// c would otherwise be read as a further hex digit.
TEST(UnpackMemory, SceneFilesAreDecodedLeniently) {
  const UnpackedMemory m = open_ok(with_basics({
      stored("themes/s/theme.json", text(theme_json("s", true))),
      stored("themes/s/scene.html", text("<p>a\xFF" "b\xE2\x82" "c \xE2\x82\xAC</p>")),
      deflated("themes/s/scene.css", text("p { color: red } /* \xC0\xAF */")),
      stored("themes/s/sub/scene.html", text("not this one")),
  }));
  // Fatal, because the lines below index the first theme and look inside its scene.
  ASSERT_EQ(m.themes.size(), 1u);
  ASSERT_TRUE(m.themes[0].scene.has_value());
  EXPECT_EQ(m.themes[0].scene->html, "<p>a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c \xE2\x82\xAC</p>");
  EXPECT_EQ(m.themes[0].scene->css, "p { color: red } /* \xEF\xBF\xBD\xEF\xBF\xBD */");
}

TEST(UnpackMemory, SceneFilesMissingFromThePackageDropTheTheme) {
  // The descriptor of s asks for a scene whose css is absent, so the whole theme goes instead of
  // appearing without its scene. Its neighbour t is unaffected.
  const UnpackedMemory m = open_ok(with_basics({
      stored("themes/s/theme.json", text(theme_json("s", true))),
      stored("themes/s/scene.html", text("<p></p>")),
      stored("themes/t/theme.json", text(theme_json("t"))),
  }));
  EXPECT_EQ(theme_ids(m), (std::vector<std::string>{"t"}));
}

TEST(UnpackMemory, UnreadableEntryFailsTheOpenEvenWhenIgnored) {
  // Sits in an entry that would not be used for anything, to show that entries are read and
  // checked whether or not their name matters.
  ZipEntry bad_crc = stored("notes.txt", text("n"));
  bad_crc.bad_crc = true;
  ZipEntry bad_crc_deflated = deflated("media/x.jpg", text("deflated data"));
  bad_crc_deflated.bad_crc = true;
  ZipEntry encrypted = stored("export/readme.txt", text("r"));
  encrypted.flags |= packer::kFlagEncrypted;
  ZipEntry bzip2 = stored("media/b.jpg", text("BZh91AY&SY"));
  // Methods 12 and 14 are refused by their number, as the expected message lists 0 and 8 as the
  // accepted ones.
  bzip2.method = 12;
  ZipEntry lzma = stored("themes/a/theme.json", text("x"));
  lzma.method = 14;

  // Rows wrapped in with_basics rule out a missing manifest or chat as the cause. The last three
  // leave both out and fix the order: entries are opened and read one at a time, so with encrypted
  // and bad_crc the first in the archive decides, and either comes before the check for required
  // entries.
  struct Case {
    const char* name;
    std::vector<ZipEntry> entries;
    std::string message;
  } cases[] = {
      {"CRC mismatch in an ignored entry", with_basics({bad_crc}), "lectura zip: \"notes.txt\": el CRC32 no coincide"},
      {"CRC mismatch in a deflated entry", with_basics({bad_crc_deflated}),
       "lectura zip: \"media/x.jpg\": el CRC32 no coincide"},
      {"encrypted flag", with_basics({encrypted}),
       "entrada zip: \"export/readme.txt\" está cifrada; no se admite cifrado"},
      {"bzip2", with_basics({bzip2}),
       "entrada zip: \"media/b.jpg\" usa el método de compresión 12; solo se admiten 0 (sin compresión) y 8 (deflate)"},
      {"lzma", with_basics({lzma}),
       "entrada zip: \"themes/a/theme.json\" usa el método de compresión 14; solo se admiten 0 (sin compresión) y 8 "
       "(deflate)"},
      {"entry failure comes before missing chat", {bad_crc}, "lectura zip: \"notes.txt\": el CRC32 no coincide"},
      {"first failing entry wins", {encrypted, bad_crc},
       "entrada zip: \"export/readme.txt\" está cifrada; no se admite cifrado"},
      {"reading fails before a later open would", {bad_crc, encrypted},
       "lectura zip: \"notes.txt\": el CRC32 no coincide"},
  };
  for (const Case& c : cases) EXPECT_EQ(open_error(c.entries), c.message) << c.name;
}

TEST(UnpackMemory, StoredMediaAreViewsIntoOneBuffer) {
  const UnpackedMemory m = open_ok(with_basics({stored("media/a", Bytes(1000, 'a')), stored("media/b", text("bb")),
                                                deflated("media/c", Bytes(500, 'c'))}));
  // Entry b's data follows a's data, b's 30-byte local header and its 7-byte name.
  EXPECT_EQ(m.media.at("b").data() - m.media.at("a").data(), 1000 + 30 + 7);
  EXPECT_EQ(m.media.at("a").view().size(), 1000u);
  // The deflated entry is compared by content alone, since its bytes do not exist in uncompressed
  // form inside the archive.
  EXPECT_EQ(str(m.media.at("c")), std::string(500, 'c'));
}

TEST(UnpackMemory, LargeMemoryInManyFrames) {
  Bytes video(3'000'000);
  // Multiplying and shifting gives varied but repeatable bytes, so a piece that is lost, repeated
  // or out of place changes the comparison, which a constant fill would not reveal.
  for (std::size_t i = 0; i < video.size(); ++i) video[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
  Bytes chat = text(R"({"messages":[)");
  for (int i = 0; i < 20000; ++i) chat.insert(chat.end(), {'{', '}', ','});
  // The last of the 20000 "{}," groups ends in a comma, which is turned into the closing bracket
  // so the array stays valid JSON.
  chat.back() = ']';
  chat.push_back('}');
  // The same 3000000 bytes go in once stored and once deflated, so both ways of reading an entry
  // are used on data far larger than the 64 KiB passed here.
  const auto r = unpack_memory(memory_file({stored("manifest.json", text("{}")), deflated("chat.json", chat),
                                            stored("media/v.mp4", video), deflated("media/v2.mp4", video)},
                                           64 * 1024),
                               key());
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->chat, chat);
  EXPECT_TRUE(std::ranges::equal(r->media.at("v.mp4").view(), video));
  EXPECT_TRUE(std::ranges::equal(r->media.at("v2.mp4").view(), video));
}

TEST(UnpackMemory, ManyThreadsAtOnce) {
  std::vector<Bytes> files;
  for (int i = 0; i < 4; ++i) {
    // Each file has its own media name and fill byte, so data mixed up between threads would be
    // noticed. The files are finished before the first thread starts and are just read from then
    // on.
    files.push_back(memory_file(with_basics({stored("media/" + std::to_string(i), Bytes(20000, static_cast<std::uint8_t>(i))),
                                             stored("themes/t/theme.json", text(theme_json("t")))}),
                                1000));
  }
  constexpr int kThreads = 8;
  // One counter per thread: separate elements of a vector of int may be written at the same time
  // without a lock.
  std::vector<int> good(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it. The rest is captured by
    // reference, which holds because the threads are joined before those variables go away.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 10; ++round) {
        // Moves each thread through the four files from a different start; in the same round
        // threads 0 and 4 work on the same file, while 0 and 1 use different ones.
        const int which = (t + round) % 4;
        const auto r = unpack_memory(files[which], key());
        const bool ok = r.ok() && r->media.size() == 1 && r->themes.size() == 1 &&
                        std::ranges::equal(r->media.at(std::to_string(which)).view(),
                                           Bytes(20000, static_cast<std::uint8_t>(which)));
        good[t] += ok ? 1 : 0;
      }
    });
  }
  for (auto& th : threads) th.join();
  // The counters are read after the join, when no thread writes to them any more. Each of the 10
  // rounds must have succeeded.
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(good[t], 10) << "thread " << t;
}

}  // namespace
}  // namespace kivora
