#include "host/media_scheme.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "memory_fixtures.h"

namespace host {
namespace {

constexpr std::string_view kId = "0123456789abcdef";

kivora::UnpackedMemory memory_with(std::initializer_list<std::pair<std::string, std::string>> files) {
  kivora::UnpackedMemory memory;
  memory.manifest = kivora::packer::text("{}");
  memory.chat = kivora::packer::text("{\"messages\":[]}");
  for (const auto& [name, bytes] : files) memory.media.emplace(name, kivora::SharedBytes(kivora::packer::text(bytes)));
  return memory;
}

std::string body_of(const MediaResponse& response) { return testing::as_string(response.body.view()); }

void expect_not_found(const MediaResponse& response, std::string_view uri) {
  EXPECT_EQ(response.status, 404) << uri;
  EXPECT_TRUE(response.headers.empty()) << uri;
  EXPECT_TRUE(response.body.empty()) << uri;
}

TEST(MediaContentType, FollowsTheExtensionTable) {
  const struct {
    std::string_view name;
    std::string_view type;
  } cases[] = {
      {"a.jpg", "image/jpeg"},           {"IMG 001.JPG", "image/jpeg"},      {"b.jpeg", "image/jpeg"},
      {"c.png", "image/png"},            {"photo.backup.png", "image/png"},  {"d.gif", "image/gif"},
      {"e.webp", "image/webp"},          {"f.ogg", "audio/ogg"},             {"PTT.Opus", "audio/ogg"},
      {"g.mp3", "audio/mpeg"},           {"h.m4a", "audio/mp4"},             {"i.aac", "audio/mp4"},
      {"j.wav", "audio/wav"},            {"k.pdf", "application/pdf"},       {"pdf", "application/pdf"},
      {"notes.TXT", "text/plain; charset=utf-8"},                            {"clip.mp4", "application/octet-stream"},
      {"sticker.tgs", "application/octet-stream"},                           {"trailing.", "application/octet-stream"},
      {"", "application/octet-stream"},  {"archive.tar.gz", "application/octet-stream"},
      {"sub.png/readme", "application/octet-stream"},
      // Only A-Z are lower-cased: a dotless capital I (U+0130) does not turn "jpg" into a match.
      {"x.JP\xC4\xB0", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(media_content_type(c.name), c.type) << c.name;
}

class ServeMedia : public ::testing::Test {
 protected:
  void SetUp() override {
    opened_.insert(std::string(kId), memory_with({
                                         {"IMG 001.JPG", "jpeg bytes"},
                                         {"sub/a b.png", "slash png"},
                                         {"50%zz.txt", "percent"},
                                         {"50%.txt", "short percent"},
                                         {"a+b.ogg", "plus"},
                                         {"caf\xC3\xA9.pdf", "accent"},
                                         {"bad\xEF\xBF\xBD.gif", "replaced"},
                                         {"clip.mp4", "video"},
                                     }));
  }
  Opened opened_;
};

TEST_F(ServeMedia, AnswersFoundFilesWithTheirBytesAndOneContentType) {
  const struct {
    std::string_view uri;
    std::string_view body;
    std::string_view type;
  } cases[] = {
      {"kivora://localhost/0123456789abcdef/IMG%20001.JPG", "jpeg bytes", "image/jpeg"},
      {"kivora://localhost/0123456789abcdef/IMG%20001.JPG?download=1", "jpeg bytes", "image/jpeg"},
      {"kivora://localhost/0123456789abcdef/sub%2Fa%20b.png", "slash png", "image/png"},
      {"kivora://localhost/0123456789abcdef/sub/a%20b.png", "slash png", "image/png"},
      {"kivora://localhost/0123456789abcdef/50%zz.txt", "percent", "text/plain; charset=utf-8"},
      {"kivora://localhost/0123456789abcdef/50%25zz.txt", "percent", "text/plain; charset=utf-8"},
      {"kivora://localhost/0123456789abcdef/a+b.ogg", "plus", "audio/ogg"},
      {"kivora://localhost/0123456789abcdef/a%2Bb.ogg", "plus", "audio/ogg"},
      {"kivora://localhost/0123456789abcdef/caf%C3%A9.pdf", "accent", "application/pdf"},
      {"kivora://localhost/0123456789abcdef/caf%c3%a9.pdf", "accent", "application/pdf"},
      {"kivora://localhost/0123456789abcdef/bad%FF.gif", "replaced", "image/gif"},
      {"kivora://localhost/0123456789abcdef/clip.mp4", "video", "application/octet-stream"},
      {"kivora://localhost///0123456789abcdef/clip.mp4", "video", "application/octet-stream"},
      {"kivora://other-host/0123456789abcdef/clip.mp4", "video", "application/octet-stream"},
  };
  for (const auto& c : cases) {
    const MediaResponse response = serve_media(opened_, c.uri);
    ASSERT_EQ(response.status, 200) << c.uri;
    ASSERT_EQ(response.headers.size(), 1u) << c.uri;
    EXPECT_EQ(response.headers[0].first, "Content-Type") << c.uri;
    EXPECT_EQ(response.headers[0].second, c.type) << c.uri;
    EXPECT_EQ(body_of(response), c.body) << c.uri;
  }
}

TEST_F(ServeMedia, PercentWithFewerThanTwoCharactersAfterItStays) {
  opened_.insert("1111111111111111", memory_with({{"end%", "one"}, {"end%4", "two"}}));
  EXPECT_EQ(body_of(serve_media(opened_, "kivora://localhost/1111111111111111/end%")), "one");
  EXPECT_EQ(body_of(serve_media(opened_, "kivora://localhost/1111111111111111/end%4")), "two");
}

TEST_F(ServeMedia, AnswersNotFoundForEverythingElse) {
  const std::string_view uris[] = {
      "kivora://localhost/0123456789ABCDEF/clip.mp4",   // ids are exact, case included
      "kivora://localhost/0123456789abcdef/CLIP.mp4",   // so are names
      "kivora://localhost/0123456789abcdef/",           // empty name
      "kivora://localhost/0123456789abcdef",            // no name at all
      "kivora://localhost/",
      "kivora://localhost",
      "kivora://localhost/ffffffffffffffff/clip.mp4",   // never opened
      "kivora://localhost/0123456789abcdef/sub%2Fa+b.png",  // "+" is not a space
  };
  for (const auto uri : uris) expect_not_found(serve_media(opened_, uri), uri);
}

TEST_F(ServeMedia, ServesIdenticalBodiesTwice) {
  const auto first = serve_media(opened_, "kivora://localhost/0123456789abcdef/clip.mp4");
  const auto second = serve_media(opened_, "kivora://localhost/0123456789abcdef/clip.mp4");
  EXPECT_FALSE(body_of(first).empty());
  EXPECT_EQ(body_of(first), body_of(second));
}

TEST_F(ServeMedia, ClosedMemoriesAnswerNotFoundWhileServedBodiesStayValid) {
  const auto served = serve_media(opened_, "kivora://localhost/0123456789abcdef/IMG%20001.JPG");
  opened_.remove(kId);
  expect_not_found(serve_media(opened_, "kivora://localhost/0123456789abcdef/IMG%20001.JPG"), "after close");
  expect_not_found(serve_media(opened_, "kivora://localhost/0123456789abcdef/clip.mp4"), "after close");
  EXPECT_EQ(body_of(served), "jpeg bytes");
}

}  // namespace
}  // namespace host
