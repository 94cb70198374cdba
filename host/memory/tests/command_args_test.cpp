#include "host/command_args.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

TEST(CommandArgs, ReadsTheByteArrayOfItsMember) {
  const struct {
    std::string_view json;
    kivora::Bytes bytes;
  } cases[] = {
      {R"({"data":[]})", {}},
      {R"({"data":[0,1,255]})", {0, 1, 255}},
      {R"( { "other" : [1,[2],{"data":[9]}], "data" : [7, -0, 8] } )", {7, 0, 8}},
      {R"({"data":[1],"data":[2,3]})", {2, 3}},  // the last occurrence wins
  };
  for (const auto& c : cases) {
    const auto bytes = byte_array_arg(c.json, "open_kivora", "data");
    ASSERT_TRUE(bytes.ok()) << c.json << ": " << bytes.error();
    EXPECT_EQ(*bytes, c.bytes) << c.json;
  }
}

TEST(CommandArgs, ReadsStringMembers) {
  const auto path = string_arg(R"({"path":"/tmp/a b/\u00e9.kivora","id":"x"})", "open_kivora_path", "path");
  ASSERT_TRUE(path.ok()) << path.error();
  EXPECT_EQ(*path, "/tmp/a b/\xC3\xA9.kivora");
  const auto id = string_arg(R"({"nested":{"id":5},"id":"0123456789abcdef"})", "close_kivora", "id");
  ASSERT_TRUE(id.ok()) << id.error();
  EXPECT_EQ(*id, "0123456789abcdef");
}

TEST(CommandArgs, ByteArrayErrorsNameTheMemberAndTheCommand) {
  const struct {
    std::string_view json;
    std::string_view error;
  } cases[] = {
      {R"({})", "invalid args `data` for command `open_kivora`: missing required key data"},
      {R"({"Data":[1]})", "invalid args `data` for command `open_kivora`: missing required key data"},
      {R"({"x":{"data":[1]}})", "invalid args `data` for command `open_kivora`: missing required key data"},
      {R"({"data":null})", "invalid args `data` for command `open_kivora`: expected an array of integers 0-255"},
      {R"({"data":"AAEC"})", "invalid args `data` for command `open_kivora`: expected an array of integers 0-255"},
      {R"({"data":{"0":1}})", "invalid args `data` for command `open_kivora`: expected an array of integers 0-255"},
      {R"({"data":[1,256]})", "invalid args `data` for command `open_kivora`: expected an array of integers 0-255"},
      {R"({"data":[-1]})", "invalid args `data` for command `open_kivora`: expected an array of integers 0-255"},
      {R"({"data":[1.5]})", "invalid args `data` for command `open_kivora`: expected an array of integers 0-255"},
      {R"({"data":[[1]]})", "invalid args `data` for command `open_kivora`: expected an array of integers 0-255"},
      {R"({"data":[true]})", "invalid args `data` for command `open_kivora`: expected an array of integers 0-255"},
      {R"([1,2])", "invalid args for command `open_kivora`: expected a JSON object"},
      {R"(null)", "invalid args for command `open_kivora`: expected a JSON object"},
      {R"({"data":[1,2)", "invalid args for command `open_kivora`: "
                          "Missing a comma or ']' after an array element. at line 1 column 13"},
  };
  for (const auto& c : cases) {
    const auto bytes = byte_array_arg(c.json, "open_kivora", "data");
    ASSERT_FALSE(bytes.ok()) << c.json;
    EXPECT_EQ(bytes.error(), c.error) << c.json;
  }
}

TEST(CommandArgs, StringErrorsNameTheMemberAndTheCommand) {
  const struct {
    std::string_view json;
    std::string_view error;
  } cases[] = {
      {R"({})", "invalid args `path` for command `open_kivora_path`: missing required key path"},
      {R"({"path":null})", "invalid args `path` for command `open_kivora_path`: expected a string"},
      {R"({"path":7})", "invalid args `path` for command `open_kivora_path`: expected a string"},
      {R"({"path":["a"]})", "invalid args `path` for command `open_kivora_path`: expected a string"},
      {R"({"path":{}})", "invalid args `path` for command `open_kivora_path`: expected a string"},
      {R"("a")", "invalid args for command `open_kivora_path`: expected a JSON object"},
      {"", "invalid args for command `open_kivora_path`: The document is empty. at line 1 column 1"},
  };
  for (const auto& c : cases) {
    const auto text = string_arg(c.json, "open_kivora_path", "path");
    ASSERT_FALSE(text.ok()) << c.json;
    EXPECT_EQ(text.error(), c.error) << c.json;
  }
}

}  // namespace
}  // namespace host
