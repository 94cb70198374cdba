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
      {"..a/b..", {"..a", "b.."}},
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

}  // namespace
}  // namespace kivora_cli
