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
  EXPECT_EQ(shell::json_string("a\"b\\c\n\x01"), R"("a\"b\\c\n\u0001")");
  EXPECT_EQ(shell::json_string("ñ"), "\"ñ\"");
}

}  // namespace
