#include "host/export_commands.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "host/media_scheme.h"
#include "host/memory_commands.h"
#include "host/zip_media_source.h"
#include "memory_fixtures.h"
#include "shell/platform/utf8_path.h"

namespace host {
namespace {

using namespace kivora::packer;
using testing::as_string;
using testing::TempDir;
using testing::write_file;

std::string zip_at(const TempDir& dir, const std::string& name, const std::vector<ZipEntry>& entries) {
  const auto path = dir.path() / shell::platform::utf8_path(name);
  write_file(path, zip(entries));
  return shell::platform::utf8_text(path);
}

rapidjson::Document parsed(const std::string& json) {
  rapidjson::Document document;
  document.Parse(json.c_str(), json.size());
  EXPECT_FALSE(document.HasParseError()) << json;
  return document;
}

std::vector<std::string> strings(const rapidjson::Value& array) {
  std::vector<std::string> out;
  for (const auto& value : array.GetArray()) out.emplace_back(value.GetString(), value.GetStringLength());
  return out;
}

std::string big_text(std::size_t size) {
  std::string text;
  for (std::size_t i = 0; text.size() < size; ++i) text += "línea " + std::to_string(i) + "\n";
  return text;
}

TEST(ZipMediaSource, OpensAnExportByAnyName) {
  TempDir dir;
  const auto path = zip_at(dir, "exportaci\xC3\xB3n \xC3\xB1 \xF0\x9F\x98\x80.zip", {stored("_chat.txt", text("hola"))});
  auto source = ZipMediaSource::open(path, 10);
  ASSERT_TRUE(source.ok()) << source.error();
  EXPECT_EQ(as_string(*(*source)->read("_chat.txt", 0, 10)), "hola");
}

TEST(ZipMediaSource, ListsBaseNamesAndReadsAnyRangeOfStoredAndDeflatedFiles) {
  TempDir dir;
  const std::string long_text = big_text(300000);
  const auto path = zip_at(dir, "e.zip", {stored("Chat/_chat.txt", text("hola")), stored("Chat/", text("")),
                                          deflated("Chat/media/PTT-1.opus", text(long_text)),
                                          stored("IMG 1.jpg", text("first")), stored("more/IMG 1.jpg", text("second"))});
  auto source = ZipMediaSource::open(path, 100);
  ASSERT_TRUE(source.ok()) << source.error();
  EXPECT_EQ((*source)->names(), (std::vector<std::string>{"_chat.txt", "PTT-1.opus", "IMG 1.jpg"}));
  EXPECT_EQ((*source)->size("PTT-1.opus"), long_text.size());
  EXPECT_FALSE((*source)->size("nada.jpg"));
  // The later entry of one base name stands for it.
  EXPECT_EQ(as_string(*(*source)->read("IMG 1.jpg", 0, 100)), "second");
  const struct {
    std::uint64_t offset, length;
  } ranges[] = {{0, long_text.size()}, {0, 10}, {123457, 70000}, {long_text.size() - 5, 100}, {long_text.size(), 10}};
  for (const auto& range : ranges) {
    const auto bytes = (*source)->read("PTT-1.opus", range.offset, range.length);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(as_string(*bytes), long_text.substr(std::min<std::size_t>(range.offset, long_text.size()), range.length))
        << range.offset;
  }
  EXPECT_FALSE((*source)->read("nada.jpg", 0, 1).ok());
}

TEST(ZipMediaSource, ReadsFilesByRangesFrontToBackWhileOthersAreReadBetween) {
  TempDir dir;
  const std::string video = big_text(1 << 20);
  const std::string voice = big_text(200000);
  const auto path = zip_at(dir, "e.zip", {stored("VID-1.mp4", text(video)), deflated("PTT-1.opus", text(voice))});
  auto source = ZipMediaSource::open(path, 10);
  ASSERT_TRUE(source.ok()) << source.error();
  std::string read_video;
  std::string read_voice;
  for (std::uint64_t at = 0; at < video.size(); at += 65536) {
    read_video += as_string(*(*source)->read("VID-1.mp4", at, 65536));
    if (read_voice.size() < voice.size()) read_voice += as_string(*(*source)->read("PTT-1.opus", read_voice.size(), 30000));
  }
  EXPECT_TRUE(read_video == video);
  EXPECT_TRUE(read_voice == voice);
  // Back to the start after the end, as a player does once it has found the index at the end.
  EXPECT_EQ(as_string(*(*source)->read("VID-1.mp4", 0, 5)), video.substr(0, 5));
}

TEST(ZipMediaSource, TellsADamagedFileOnceItsLastRangeIsRead) {
  TempDir dir;
  const std::string video = big_text(300000);
  auto image = build_zip({stored("VID-1.mp4", text(video))});
  // A byte of the stored data, past the 30-byte local header and the name.
  image.bytes[30 + 9 + 1000] ^= 0x20;
  write_file(dir.path() / "e.zip", image.bytes);
  auto source = ZipMediaSource::open((dir.path() / "e.zip").string(), 10);
  ASSERT_TRUE(source.ok()) << source.error();
  EXPECT_TRUE((*source)->read("VID-1.mp4", 0, 100000).ok());
  EXPECT_TRUE((*source)->read("VID-1.mp4", 100000, 100000).ok());
  const auto last = (*source)->read("VID-1.mp4", 200000, video.size());
  ASSERT_FALSE(last.ok());
  EXPECT_EQ(last.error(), "archivo dañado en la exportación: VID-1.mp4");
}

TEST(ZipMediaSource, LeavesOutAnEntryThatClaimsMoreThanItCouldHold) {
  TempDir dir;
  auto image = build_zip({stored("IMG-1.jpg", text("jpeg")), deflated("IMG-2.jpg", text("jpeg too"))});
  // The central record's uncompressed size (at offset 24 of each record) of the stored entry: 4 GiB - 1.
  for (int i = 0; i < 4; ++i) image.bytes[image.central_offset + 24 + i] = 0xff;
  write_file(dir.path() / "bomb.zip", image.bytes);
  auto source = ZipMediaSource::open((dir.path() / "bomb.zip").string(), 10);
  ASSERT_TRUE(source.ok()) << source.error();
  EXPECT_EQ((*source)->names(), std::vector<std::string>{"IMG-2.jpg"});
}

TEST(ZipMediaSource, RefusesWhatIsNoZipAndTooManyFiles) {
  TempDir dir;
  write_file(dir.path() / "x.zip", text("no soy un zip"));
  EXPECT_FALSE(ZipMediaSource::open((dir.path() / "x.zip").string(), 10).ok());
  EXPECT_FALSE(ZipMediaSource::open((dir.path() / "missing.zip").string(), 10).ok());
  const auto three = zip_at(dir, "3.zip", {stored("a", text("1")), stored("b", text("2")), stored("c", text("3"))});
  EXPECT_TRUE(ZipMediaSource::open(three, 3).ok());
  EXPECT_FALSE(ZipMediaSource::open(three, 2).ok());
}

TEST(ReadExport, GivesTheChatFileByItsNamesThenTheFirstTextFile) {
  TempDir dir;
  const struct {
    std::vector<ZipEntry> entries;
    std::string chat_file;
    std::string text;
    std::vector<std::string> media;
  } cases[] = {
      {{stored("notas.txt", text("n")), stored("x/WhatsApp Chat with Ana.txt", text("\xEF\xBB\xBFhola")),
        stored("IMG-1.jpg", text("j"))},
       "WhatsApp Chat with Ana.txt", "hola", {"notas.txt", "IMG-1.jpg"}},
      {{stored("IMG-1.jpg", text("j")), deflated("_CHAT.TXT", text("hi"))}, "_CHAT.TXT", "hi", {"IMG-1.jpg"}},
      {{stored("notas.txt", text("n\xFF"))}, "notas.txt", "n\xEF\xBF\xBD", {}},
  };
  int n = 0;
  for (const auto& c : cases) {
    const auto path = zip_at(dir, std::to_string(n++) + ".zip", c.entries);
    const auto result = read_export(path);
    ASSERT_TRUE(result.ok()) << result.error();
    const auto document = parsed(*result);
    EXPECT_EQ(document["chatFile"].GetString(), c.chat_file);
    EXPECT_EQ(document["text"].GetString(), c.text);
    EXPECT_EQ(strings(document["media"]), c.media);
  }
}

TEST(ReadExport, ReadsABareChatTextAndRefusesAZipWithoutOne) {
  TempDir dir;
  write_file(dir.path() / "WhatsApp Chat with Ana.TXT", text("1/2/24, 10:00 - Ana: hola"));
  const auto bare = read_export((dir.path() / "WhatsApp Chat with Ana.TXT").string());
  ASSERT_TRUE(bare.ok()) << bare.error();
  EXPECT_EQ(parsed(*bare)["text"].GetString(), std::string("1/2/24, 10:00 - Ana: hola"));
  EXPECT_TRUE(parsed(*bare)["media"].Empty());

  EXPECT_EQ(*read_export(zip_at(dir, "fotos.zip", {stored("IMG-1.jpg", text("j"))})), R"({"refused":"no_chat"})");
  const auto broken = read_export((dir.path() / "nada.zip").string());
  EXPECT_FALSE(broken.ok());
}

TEST(OpenExportEntry, HandsTheHistoryOverInPiecesAndServesMediaFromEveryExport) {
  TempDir dir;
  const auto first = zip_at(dir, "0.zip", {stored("_chat.txt", text("chat")), stored("IMG-1.jpg", text("uno"))});
  const auto second = zip_at(dir, "1.zip", {stored("_chat.txt", text("chat")), deflated("IMG-2.jpg", text("dos")),
                                            stored("IMG-1.jpg", text("otro uno")), stored("notas.txt", text("n"))});
  write_file(dir.path() / "1.txt", text("1/2/24, 10:00 - Ana: hola"));
  write_file(dir.path() / "history.json",
             text(R"({"messages":[{"id":0,"text":"a"},{"id":1,"text":"b"},{"id":2,"text":"c"}],"media":[[]]})"));
  Opened opened;
  const auto result = open_export_entry(opened, "0123456789abcdef", R"({"title":"Ana"})", (dir.path() / "history.json").string(),
                                        {first, second, (dir.path() / "1.txt").string()}, 2);
  ASSERT_TRUE(result.ok()) << result.error();
  const auto document = parsed(*result);
  EXPECT_EQ(document["id"].GetString(), std::string("0123456789abcdef"));
  EXPECT_EQ(document["manifest"]["title"].GetString(), std::string("Ana"));
  EXPECT_EQ(document["chat"]["messages"].Size(), 2u);
  EXPECT_EQ(document["rest"].GetUint(), 1u);
  // Every file but each export's chat file, a text document sent in the chat included.
  EXPECT_EQ(strings(document["media"]), (std::vector<std::string>{"IMG-1.jpg", "IMG-2.jpg", "notas.txt"}));

  // The first export that holds a name serves it; a name only the second holds comes from there.
  EXPECT_EQ(as_string(serve_media(opened, "kivora://localhost/0123456789abcdef/IMG-1.jpg").body.view()), "uno");
  const auto two = serve_media(opened, "kivora://localhost/0123456789abcdef/IMG-2.jpg");
  EXPECT_EQ(two.status, 200);
  EXPECT_EQ(as_string(two.body.view()), "dos");
  EXPECT_EQ(serve_media(opened, "kivora://localhost/0123456789abcdef/IMG-3.jpg").status, 404);

  const auto rest = handle_memory_command(opened, "chat_messages", R"({"id":"0123456789abcdef","from":2,"count":5})");
  ASSERT_TRUE(rest && rest->ok());
  EXPECT_EQ(**rest, R"([{"id":2,"text":"c"}])");
  close_kivora(opened, "0123456789abcdef");
  EXPECT_EQ(serve_media(opened, "kivora://localhost/0123456789abcdef/IMG-2.jpg").status, 404);
}

TEST(OpenExportEntry, FailsWithoutRegisteringOnABadHistoryOrAMissingExport) {
  TempDir dir;
  const auto good = zip_at(dir, "0.zip", {stored("_chat.txt", text("chat"))});
  write_file(dir.path() / "good.json", text(R"({"messages":[]})"));
  write_file(dir.path() / "bad.json", text(R"({"messages":[)"));
  Opened opened;
  EXPECT_FALSE(open_export_entry(opened, "aa", "{}", (dir.path() / "bad.json").string(), {good}, 10).ok());
  EXPECT_FALSE(open_export_entry(opened, "aa", "{}", (dir.path() / "good.json").string(), {(dir.path() / "gone.zip").string()}, 10).ok());
  EXPECT_EQ(opened.size(), 0u);
}

TEST(ExportCommands, TakeOnlyAnIdOfLettersAndDigits) {
  TempDir dir;
  write_file(dir.path() / "h.json", text(R"({"messages":[]})"));
  // Forward slashes: the path goes into JSON text as it is.
  const auto history = (dir.path() / "h.json").generic_string();
  Opened opened;
  for (const std::string id : {"", "../x", "AB", "a/b"}) {
    const std::string args = R"({"id":")" + id + R"(","manifest":{},"history":")" + history + R"(","exports":[],"first":1})";
    const auto result = handle_export_command(opened, "open_export_entry", args);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok()) << id;
  }
  const std::string args = R"({"id":"ab12","manifest":{},"history":")" + history + R"(","exports":[],"first":1})";
  const auto result = handle_export_command(opened, "open_export_entry", args);
  ASSERT_TRUE(result && result->ok());
  EXPECT_TRUE(opened.contains("ab12"));
  EXPECT_FALSE(handle_export_command(opened, "open_kivora", "{}"));
}

}  // namespace
}  // namespace host
