// Opening by path reads the file once and serves media from the descriptor it holds.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "host/media_scheme.h"
#include "host/memory_commands.h"
#include "host/memory_file.h"
#include "host/memory_id.h"
#include "memory_fixtures.h"

namespace host {
namespace {

using testing::TempDir;
using testing::TestKeyEnv;

std::string big_text(std::size_t size) {
  std::string text(size, '\0');
  std::uint32_t seed = 5;
  for (auto& c : text) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return text;
}

class OpenByPath : public ::testing::Test {
 protected:
  std::string write(std::string_view name, kivora::ByteView bytes) {
    const auto path = dir_.path() / name;
    testing::write_file(path, bytes);
    return path.string();
  }
  TestKeyEnv key_;
  TempDir dir_;
  Opened opened_;
};

TEST_F(OpenByPath, GivesTheSameResultAsAnOpenFromBytes) {
  const auto file = testing::small_memory(R"({"t":1})", R"({"messages":[]})",
                                          {{"b.jpg", big_text(3'000'000)}, {"a.ogg", "A"}});
  const auto from_bytes = open_kivora(opened_, file);
  const auto from_path = open_kivora_path(opened_, write("m.kivora", file));
  ASSERT_TRUE(from_bytes.ok()) << from_bytes.error();
  ASSERT_TRUE(from_path.ok()) << from_path.error();
  EXPECT_EQ(*from_path, *from_bytes);
  EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(OpenByPath, MediaStillServeAfterTheFileIsMovedOrRemoved) {
  const std::string video = big_text(5'000'000);
  const auto file = testing::small_memory("{}", "{}", {{"v.mp4", video}, {"p.jpg", "photo"}});
  const std::string path = write("m.kivora", file);
  ASSERT_TRUE(open_kivora_path(opened_, path).ok());
  std::filesystem::rename(path, path + ".moved");
  const auto media = opened_.media(memory_id(file));
  ASSERT_NE(media, nullptr);
  auto middle = media->read("v.mp4", 2'500'000, 100'000);
  ASSERT_TRUE(middle.ok()) << middle.error();
  EXPECT_EQ(testing::as_string(*middle), video.substr(2'500'000, 100'000));
  std::filesystem::remove(path + ".moved");
  const auto photo = serve_media(opened_, "kivora://localhost/" + memory_id(file) + "/p.jpg");
  EXPECT_EQ(photo.status, 200);
  EXPECT_EQ(testing::as_string(photo.body.view()), "photo");
  EXPECT_EQ(media->size("v.mp4"), video.size());
  EXPECT_EQ(media->size("missing"), std::nullopt);
}

TEST_F(OpenByPath, FailuresKeepTheirTextsAndRegisterNothing) {
  const auto file = testing::small_memory("{}", "{}", {{"v.mp4", big_text(100'000)}});
  kivora::Bytes cut(file.begin(), file.end() - 1);
  kivora::Bytes bad_chat = testing::small_memory("{}", "{oops}");
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {write("cut.kivora", cut), "truncado (chunk)"},
      {write("short.kivora", kivora::ByteView(file).first(60)), "archivo truncado (header)"},
      {write("chat.kivora", bad_chat), "chat.json inválido: "},
      // The system's own words follow; they differ between systems.
      {(dir_.path() / "missing.kivora").string(), "no se pudo leer el archivo: "},
      {dir_.path().string(), "no se pudo leer el archivo: "},
  };
  for (const Case& c : cases) {
    const auto result = open_kivora_path(opened_, c.path);
    ASSERT_FALSE(result.ok()) << c.path;
    EXPECT_TRUE(result.error().starts_with(c.message)) << result.error();
  }
  EXPECT_EQ(opened_.size(), 0u);
}

#ifndef _WIN32
TEST_F(OpenByPath, APipeIsReadWhole) {
  const auto file = testing::small_memory("{}", "{}", {{"a.jpg", "A"}});
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], file.data(), file.size()), static_cast<ssize_t>(file.size()));
  ::close(fds[1]);
  const auto result = open_kivora_path(opened_, "/proc/self/fd/" + std::to_string(fds[0]));
  ::close(fds[0]);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_NE(result->find(memory_id(file)), std::string::npos);
}
#endif

}  // namespace
}  // namespace host
