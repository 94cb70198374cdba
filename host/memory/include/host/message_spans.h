// Where each message of a chat document lies in its text, so that the chat can be handed to the page in
// pieces without parsing it into values and writing it out again.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct MessageSpans {
  // Byte offset just after each element of the document's "messages" array, in order.
  std::vector<std::size_t> ends;
  // Byte offset just after the array's "[".
  std::size_t first = 0;
};

// The elements of the top-level "messages" member (the last one when repeated) of an already checked chat
// document; nullopt when the document is not an object with such an array.
std::optional<MessageSpans> message_spans(std::string_view chat);

// Messages [from, from + count) (clamped to the array) as one JSON array text.
std::string messages_json(std::string_view chat, const MessageSpans& spans, std::size_t from, std::size_t count);

}  // namespace host
