// The chat document's messages one at a time, each parsed from its own span of the text.
#pragma once

#include <optional>
#include <string_view>

#include "book_message.h"
#include "host/message_spans.h"

namespace book {

class ChatMessages {
 public:
  // nullopt when the document has no "messages" array.
  static std::optional<ChatMessages> of(std::string_view chat);

  std::size_t size() const { return spans_.ends.size(); }
  // The message at `index`; nullopt for an element that is not a usable message record.
  std::optional<BookMessage> at(std::size_t index) const;

 private:
  ChatMessages(std::string_view chat, host::MessageSpans spans) : chat_(chat), spans_(std::move(spans)) {}
  std::string_view chat_;
  host::MessageSpans spans_;
};

}  // namespace book
