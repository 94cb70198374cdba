#include "host/media_http.h"

#include <gtest/gtest.h>

#include <map>

#include "kivora/unpack.h"
#include "memory_fixtures.h"

namespace host {
namespace {

using Range = std::optional<std::pair<std::uint64_t, std::uint64_t>>;

TEST(ByteRange, ReadsOneRangeAndIgnoresWhatItCannotRead) {
  struct Case {
    const char* header;
    std::uint64_t size;
    Range expected;
  } cases[] = {
      {"bytes=0-", 100, std::pair{0ull, 100ull}},
      {"bytes=10-19", 100, std::pair{10ull, 10ull}},
      {"bytes=90-500", 100, std::pair{90ull, 10ull}},
      {"bytes=-30", 100, std::pair{70ull, 30ull}},
      {"bytes=-300", 100, std::pair{0ull, 100ull}},
      {"Bytes=5-5 ", 100, std::pair{5ull, 1ull}},
      {"bytes = 5-5", 100, std::nullopt},
      {"bytes=100-", 100, std::pair{0ull, 0ull}},   // cannot be met: 416
      {"bytes=-0", 100, std::pair{0ull, 0ull}},
      {"bytes=0-", 0, std::pair{0ull, 0ull}},
      {"bytes=5-3", 100, std::nullopt},  // malformed: ignored
      {"bytes=0-1,5-6", 100, std::nullopt},
      {"items=0-1", 100, std::nullopt},
      {"bytes=a-", 100, std::nullopt},
      {"bytes=-", 100, std::nullopt},
      {"bytes=18446744073709551616-", 100, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(byte_range(c.header, c.size), c.expected) << c.header;
}

class MediaHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    kivora::UnpackedMemory memory;
    memory.media.emplace("clip.MP4", kivora::SharedBytes(kivora::packer::text("0123456789")));
    memory.media.emplace("a b.jpg", kivora::SharedBytes(kivora::packer::text("jpeg")));
    opened_.insert(kId, std::move(memory));
  }
  MediaHttpAnswer ask(std::string_view path, std::optional<std::string_view> range = std::nullopt,
                      std::string_view method = "GET", std::optional<std::string_view> host = kHost,
                      std::optional<std::string_view> origin = std::nullopt) {
    return answer_media_request(opened_, MediaHttpPolicy{kSecret, kHost, "app://localhost"},
                                MediaHttpRequest{method, path, host, range, origin});
  }
  static std::string header(const MediaHttpAnswer& answer, std::string_view name) {
    for (const auto& [key, value] : answer.headers) {
      if (key == name) return value;
    }
    return "<none>";
  }
  static constexpr const char* kId = "0123456789abcdef";
  static constexpr const char* kSecret = "s3cr3t";
  static constexpr const char* kHost = "127.0.0.1:4242";
  Opened opened_;
};

TEST_F(MediaHttp, ServesAWholeFileOrOneRange) {
  const auto whole = ask("/s3cr3t/0123456789abcdef/clip.MP4");
  EXPECT_EQ(whole.status, 200);
  EXPECT_EQ(header(whole, "Content-Type"), "video/mp4");
  EXPECT_EQ(header(whole, "Accept-Ranges"), "bytes");
  EXPECT_EQ(header(whole, "Cache-Control"), "no-store");
  EXPECT_EQ(header(whole, "Content-Range"), "<none>");
  EXPECT_TRUE(whole.body);
  EXPECT_EQ(whole.offset, 0u);
  EXPECT_EQ(whole.length, 10u);

  const auto part = ask("/s3cr3t/0123456789abcdef/clip.MP4", "bytes=2-4");
  EXPECT_EQ(part.status, 206);
  EXPECT_EQ(header(part, "Content-Range"), "bytes 2-4/10");
  EXPECT_EQ(part.offset, 2u);
  EXPECT_EQ(part.length, 3u);

  const auto past = ask("/s3cr3t/0123456789abcdef/clip.MP4", "bytes=10-");
  EXPECT_EQ(past.status, 416);
  EXPECT_EQ(header(past, "Content-Range"), "bytes */10");
  EXPECT_FALSE(past.body);

  const auto head = ask("/s3cr3t/0123456789abcdef/a%20b.jpg", std::nullopt, "HEAD");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(header(head, "Content-Type"), "image/jpeg");
  EXPECT_EQ(head.length, 4u);
  EXPECT_FALSE(head.body);
}

TEST_F(MediaHttp, OnlyTheAppsPageMayReadTheBytesFromScript) {
  const std::string_view path = "/s3cr3t/0123456789abcdef/a%20b.jpg";
  const auto own = ask(path, "bytes=0-1", "GET", kHost, "app://localhost");
  EXPECT_EQ(header(own, "Access-Control-Allow-Origin"), "app://localhost");
  EXPECT_EQ(header(own, "Access-Control-Expose-Headers"), "Accept-Ranges, Content-Range, Content-Length");
  EXPECT_EQ(header(ask(path, std::nullopt, "GET", kHost, "http://evil.example"), "Access-Control-Allow-Origin"),
            "<none>");
  EXPECT_EQ(header(ask(path), "Access-Control-Allow-Origin"), "<none>");
}

TEST_F(MediaHttp, RefusesWhatIsNotAnOpenMemorysMediaAskedRightly) {
  struct Case {
    const char* what;
    std::string_view path;
    std::string_view method;
    std::optional<std::string_view> host;
    int status;
  } cases[] = {
      {"wrong secret", "/wrong/0123456789abcdef/clip.MP4", "GET", kHost, 404},
      {"secret as a prefix only", "/s3cr3tX/0123456789abcdef/clip.MP4", "GET", kHost, 404},
      {"no secret", "/0123456789abcdef/clip.MP4", "GET", kHost, 404},
      {"other host", "/s3cr3t/0123456789abcdef/clip.MP4", "GET", "evil.example:4242", 403},
      {"localhost by name", "/s3cr3t/0123456789abcdef/clip.MP4", "GET", "localhost:4242", 403},
      {"no host", "/s3cr3t/0123456789abcdef/clip.MP4", "GET", std::nullopt, 403},
      {"other method", "/s3cr3t/0123456789abcdef/clip.MP4", "POST", kHost, 405},
      {"unknown memory", "/s3cr3t/ffffffffffffffff/clip.MP4", "GET", kHost, 404},
      {"unknown file", "/s3cr3t/0123456789abcdef/clip.mp4", "GET", kHost, 404},
  };
  for (const Case& c : cases) {
    const auto answer = ask(c.path, std::nullopt, c.method, c.host);
    EXPECT_EQ(answer.status, c.status) << c.what;
    EXPECT_FALSE(answer.body) << c.what;
  }
  opened_.remove(kId);
  EXPECT_EQ(ask("/s3cr3t/0123456789abcdef/clip.MP4").status, 404);
}

}  // namespace
}  // namespace host
