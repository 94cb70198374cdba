/*
 * Checks the sorted, duplicate-free view that JsonMembers gives of a RapidJSON object. Texts are
 * parsed into documents, then either walked into a list of pairs and compared whole, so that order
 * counts as well as content, or searched by name.
 */
#include "json_members.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kivora {
namespace {

using Walk = std::vector<std::pair<std::string, std::string>>;

// Each member as (name, value text); the values in these tests are all strings.
Walk walk(const rapidjson::Value& object) {
  Walk out;
  // The pairs hold their own strings, so the result outlives the temporary JsonMembers.
  for (const auto& [name, value] : JsonMembers(object)) out.emplace_back(name, json_text(*value));
  return out;
}

rapidjson::Document parse(std::string_view text) {
  rapidjson::Document document;
  document.Parse(text.data(), text.size());
  EXPECT_FALSE(document.HasParseError()) << text;
  return document;
}

// Order is by unsigned byte: "B" (0x42) comes before "a" (0x61), and 0xC3 after "z", where a
// signed char comparison would put it first. Expected names containing a NUL need an explicit
// length, or they would end at it.
TEST(JsonMembers, WalksInByteOrderWithTheLastDuplicateKept) {
  struct Case {
    const char* name;
    std::string json;
    Walk expected;
  };
  const std::vector<Case> cases = {
      {"empty object", "{}", {}},
      {"reverse order", R"({"zeta":"1","alpha":"2"})", {{"alpha", "2"}, {"zeta", "1"}}},
      {"upper case sorts before lower case", R"({"b":"1","B":"2","a":"3"})", {{"B", "2"}, {"a", "3"}, {"b", "1"}}},
      {"shorter first on a common prefix", R"({"ab":"1","a":"2"})", {{"a", "2"}, {"ab", "1"}}},
      {"bytes above 0x7f after ASCII", "{\"\xC3\xA9\":\"1\",\"z\":\"2\"}", {{"z", "2"}, {"\xC3\xA9", "1"}}},
      {"last duplicate wins", R"({"a":"1","b":"2","a":"3"})", {{"a", "3"}, {"b", "2"}}},
      {"three duplicates", R"({"a":"1","a":"2","a":"3"})", {{"a", "3"}}},
      {"name with a NUL byte", R"({"a\u0000b":"1","a":"2"})", {{"a", "2"}, {std::string("a\0b", 3), "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto document = parse(c.json);
    EXPECT_EQ(walk(document), c.expected);
  }
}

TEST(JsonMembers, FindGivesTheLastDuplicateOrNothing) {
  const auto document = parse(R"({"x":"first","y":"only","x":"last","a\u0000":"nul"})");
  const JsonMembers members(document);
  ASSERT_NE(members.find("x"), nullptr);
  EXPECT_EQ(json_text(*members.find("x")), "last");
  ASSERT_NE(members.find("y"), nullptr);
  EXPECT_EQ(json_text(*members.find("y")), "only");
  // The length of 2 is given because a plain literal would stop at the NUL and search for "a",
  // which must not be found.
  ASSERT_NE(members.find(std::string_view("a\0", 2)), nullptr);
  EXPECT_EQ(members.find("a"), nullptr);
  EXPECT_EQ(members.find("z"), nullptr);
  EXPECT_EQ(members.find(""), nullptr);
  // Four members in the text, but the two named "x" count once.
  EXPECT_EQ(members.size(), 3U);
}

}  // namespace
}  // namespace kivora
