#include "shell/bridge.h"

#include <gtest/gtest.h>

#include "shell/json.h"

namespace {

TEST(BridgeMessage, SplitsCommandAndArguments) {
  auto message = shell::parse_bridge_message("open_kivora_path\n{\"path\":\"a\\nb\"}");
  ASSERT_TRUE(message);
  EXPECT_EQ(message->command, "open_kivora_path");
  EXPECT_EQ(message->args_json, "{\"path\":\"a\\nb\"}");
  EXPECT_FALSE(shell::parse_bridge_message("no newline"));
  EXPECT_FALSE(shell::parse_bridge_message("\n{}"));
  auto empty_args = shell::parse_bridge_message("cmd\n");
  ASSERT_TRUE(empty_args);
  EXPECT_EQ(empty_args->args_json, "");
}

TEST(BridgeReply, CarriesResultsAsJsonAndErrorsAsJsonStrings) {
  EXPECT_EQ(shell::encode_bridge_reply(shell::Outcome::success(R"({"id":"x"})")), R"(R{"id":"x"})");
  EXPECT_EQ(shell::encode_bridge_reply(shell::Outcome::success("null")), "Rnull");
  EXPECT_EQ(shell::encode_bridge_reply(shell::Outcome::failure("manifest.json inválido: \"x\"\n")),
            "E\"manifest.json inválido: \\\"x\\\"\\n\"");
}

TEST(BridgeScript, DefinesTheHostObjectOnce) {
  const auto script = shell::bridge_script();
  EXPECT_NE(script.find("kivoraHost"), std::string_view::npos);
  EXPECT_NE(script.find("messageHandlers.kivora"), std::string_view::npos);
  EXPECT_NE(script.find("if (window.kivoraHost"), std::string_view::npos);
}

TEST(JsonArgs, ReadsTypedMembers) {
  auto args = shell::parse_args(R"({"path":"kivoras/index.json","n":3})");
  ASSERT_TRUE(args);
  EXPECT_EQ(shell::string_arg(*args, "path"), "kivoras/index.json");
  EXPECT_EQ(shell::string_arg(*args, "n"), std::nullopt);
  EXPECT_EQ(shell::string_arg(*args, "missing"), std::nullopt);
  for (const char* bad : {"", "[]", "\"text\"", "{", "{\"a\":\"\xff\"}"}) EXPECT_FALSE(shell::parse_args(bad)) << bad;
}

TEST(JsonString, EscapesControlCharactersAndQuotes) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\"b\\c\n\x01", R"("a\"b\\c\n\u0001")"},
      {"ñ €", "\"ñ €\""},
      {"", R"("")"},
      {"\r\t\b\f\x1f/", R"("\r\t\b\f\u001f/")"},
      {std::string("nul\0end", 7), R"("nul\u0000end")"},
  };
  for (const auto& [text, json] : cases) {
    EXPECT_EQ(shell::json_string(text), json);
    // What is written reads back as the same text.
    auto doc = shell::parse_args("{\"v\":" + json + "}");
    ASSERT_TRUE(doc) << json;
    EXPECT_EQ(shell::string_arg(*doc, "v"), text);
  }
}

TEST(Utf8, AcceptsWellFormedTextOnly) {
  for (const char* good : {"", "plain", "ñandú", "€", "\xf0\x9f\x98\x80", "\xef\xbf\xbd"}) {
    EXPECT_TRUE(shell::is_valid_utf8(good)) << good;
  }
  for (const char* bad : {"\xff", "\xc3", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                          "a\x80" "b", "\xe2\x82"}) {
    EXPECT_FALSE(shell::is_valid_utf8(bad)) << bad;
  }
}

}  // namespace
