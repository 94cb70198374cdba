#include "extract_paths.h"

#include <gtest/gtest.h>

namespace kivora_cli {
namespace {

TEST(SafeRelativeParts, SplitsNamesThatStayInsideTheFolder) {
  const struct {
    std::string_view name;
    std::vector<std::string> parts;
  } cases[] = {
      {"a.jpg", {"a.jpg"}},
      {"sub/dir/a b.png", {"sub", "dir", "a b.png"}},
#ifndef _WIN32  // Windows drops a trailing dot
      {"..a/b..", {"..a", "b.."}},
#endif
      {".hidden", {".hidden"}},
      {"caf\xC3\xA9.ogg", {"caf\xC3\xA9.ogg"}},
  };
  for (const auto& c : cases) {
    const auto parts = safe_relative_parts(c.name);
    ASSERT_TRUE(parts.ok()) << c.name << ": " << parts.error();
    EXPECT_EQ(*parts, c.parts) << c.name;
  }
}

TEST(SafeRelativeParts, RefusesNamesThatCouldLandElsewhere) {
  const struct {
    std::string_view name;
    std::string_view why;
  } cases[] = {
      {"", "it is empty"},
      {"/etc/passwd", "it is an absolute path"},
      {"../x", "it has a \".\" or \"..\" segment"},
      {"a/../../x", "it has a \".\" or \"..\" segment"},
      {"./a", "it has a \".\" or \"..\" segment"},
      {"a/..", "it has a \".\" or \"..\" segment"},
      {"a//b", "it has an empty path segment"},
      {"a/", "it has an empty path segment"},
      {"..\\x", "it contains a backslash"},
      {"C:\\Windows\\x", "it contains a backslash"},
      {std::string_view("a\0b", 3), "it contains a NUL byte"},
  };
  for (const auto& c : cases) {
    const auto parts = safe_relative_parts(c.name);
    ASSERT_FALSE(parts.ok()) << c.name;
    EXPECT_TRUE(parts.error().ends_with(c.why)) << c.name << ": " << parts.error();
    EXPECT_TRUE(parts.error().starts_with("refusing media name \"")) << parts.error();
  }
}

#ifdef _WIN32
TEST(SafeRelativeParts, RefusesNamesWindowsWouldNotKeep) {
  const std::string_view cases[] = {
      "C:evil.jpg", "C:/Windows/x.jpg", "a/b:stream", "photo.jpg:zone", "CON", "nul.txt", "sub/COM1.jpg",
      "Lpt9", "aux .png", "name.", "name ", "sub./x.jpg", "a|b.jpg", "what?.jpg",
  };
  for (const auto name : cases) {
    const auto parts = safe_relative_parts(name);
    ASSERT_FALSE(parts.ok()) << name;
    EXPECT_TRUE(parts.error().starts_with("refusing media name \"")) << parts.error();
  }
  // Names that only look like devices stay.
  for (const std::string_view name : {"CONSOLE.txt", "com10.jpg", "nully.png", "a.con"}) {
    EXPECT_TRUE(safe_relative_parts(name).ok()) << name;
  }
}
#endif

}  // namespace
}  // namespace kivora_cli
