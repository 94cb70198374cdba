#include "host/message_spans.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace host {
namespace {

// The messages of a chat, all of them, as messages_json gives them; nullopt when it finds no array.
std::optional<std::string> all_messages(std::string_view chat) {
  const auto spans = message_spans(chat);
  if (!spans) return std::nullopt;
  return messages_json(chat, *spans, 0, spans->ends.size());
}

TEST(MessageSpans, FindsTheElementsOfTheRootMessagesArray) {
  struct Case {
    const char* chat;
    std::optional<std::string> messages;
  };
  const Case cases[] = {
      {R"({"messages":[{"id":1},{"id":2,"text":"a, ]}"}]})", R"([{"id":1},{"id":2,"text":"a, ]}"}])"},
      {"{ \"messages\" : [ {\"id\":1} ,\n\t{\"id\":[2,[3]]} ] }", "[{\"id\":1} ,\n\t{\"id\":[2,[3]]}]"},
      {R"({"messages":[]})", "[]"},
      {R"({"messages":[1,"two",null,true,{"x":{}}]})", R"([1,"two",null,true,{"x":{}}])"},
      // Only the root's member counts, and the last of repeated members wins.
      {R"({"other":{"messages":[9]},"messages":[1]})", "[1]"},
      {R"({"messages":[1],"messages":[2,3]})", "[2,3]"},
      {R"({"messages":[1],"messages":"none"})", std::nullopt},
      {R"({"messages":{"0":1}})", std::nullopt},
      {R"({"title":"no messages"})", std::nullopt},
      {R"([{"messages":[1]}])", std::nullopt},
      {"42", std::nullopt},
      // A key written with an escape is the same key.
      {R"({"m\u0065ssages":[7]})", "[7]"},
  };
  for (const auto& c : cases) EXPECT_EQ(all_messages(c.chat), c.messages) << c.chat;
}

TEST(MessageSpans, HandsOverAnyRangeClampedToTheArray) {
  const std::string chat = R"({"messages":[ {"id":0}, {"id":1},{"id":2} , {"id":3}]})";
  const auto spans = message_spans(chat);
  ASSERT_TRUE(spans);
  ASSERT_EQ(spans->ends.size(), 4u);
  EXPECT_EQ(messages_json(chat, *spans, 0, 1), R"([{"id":0}])");
  EXPECT_EQ(messages_json(chat, *spans, 1, 2), R"([{"id":1},{"id":2}])");
  EXPECT_EQ(messages_json(chat, *spans, 2, 100), R"([{"id":2} , {"id":3}])");
  EXPECT_EQ(messages_json(chat, *spans, 4, 10), "[]");
  EXPECT_EQ(messages_json(chat, *spans, 99, 10), "[]");
  EXPECT_EQ(messages_json(chat, *spans, 1, 0), "[]");
}

}  // namespace
}  // namespace host
