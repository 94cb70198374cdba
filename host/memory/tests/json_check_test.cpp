#include "host/json_check.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

kivora::ByteView bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(CheckJson, AcceptsOneValueOfAnyKindWithSurroundingSpace) {
  const std::string_view documents[] = {
      "{}", "[]", "42", "-0.5e3", "\"text\"", "null", "true", " \t\r\n{\"a\":[1,{\"b\":null}]} \n",
      "{\"a\":1,\"a\":2}", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\"",
  };
  for (const auto doc : documents) EXPECT_EQ(check_json(bytes_of(doc)), std::nullopt) << doc;
}

TEST(CheckJson, DescribesTheFaultWithItsLineAndColumn) {
  const struct {
    std::string_view document;
    std::string_view description;
  } cases[] = {
      {"", "The document is empty. at line 1 column 1"},
      {"   \n  ", "The document is empty. at line 2 column 3"},
      {"{\n  \"a\": ,\n}", "Invalid value. at line 2 column 8"},
      {"{\"a\":1}\n{}", "The document root must not be followed by other values. at line 2 column 1"},
      {"[1, 2", "Missing a comma or ']' after an array element. at line 1 column 6"},
      {"{\"a\" 1}", "Missing a colon after a name of object member. at line 1 column 6"},
      // Columns count characters: the two-byte é is one column.
      {"[\"\xC3\xA9\", x]", "Invalid value. at line 1 column 7"},
      // A syntax fault before bad UTF-8 is the one reported, and bad UTF-8 before a syntax fault likewise.
      {"[x, \"\xC3\x28\"]", "Invalid value. at line 1 column 2"},
      {"[\"\xC3\x28\", x]", "Invalid encoding in string. at line 1 column 3"},
      // A NUL byte after the value is not white space.
      {std::string_view("{}\0", 3), "The document root must not be followed by other values. at line 1 column 3"},
  };
  for (const auto& c : cases) {
    const auto fault = check_json(bytes_of(c.document));
    ASSERT_TRUE(fault.has_value()) << c.document;
    EXPECT_EQ(*fault, c.description) << c.document;
  }
}

TEST(CheckJson, RefusesInvalidUtf8InStrings) {
  const auto fault = check_json(bytes_of("{\"a\":\"\xC3\x28\"}"));
  ASSERT_TRUE(fault.has_value());
  EXPECT_TRUE(fault->starts_with("Invalid encoding in string.")) << *fault;
}

TEST(CheckJson, DeepNestingNeitherCrashesNorFails) {
  const std::size_t depth = 1'000'000;
  std::string nested(depth, '[');
  nested.append(depth, ']');
  EXPECT_EQ(check_json(bytes_of(nested)), std::nullopt);
  nested.pop_back();
  ASSERT_TRUE(check_json(bytes_of(nested)).has_value());
}

}  // namespace
}  // namespace host
