#include "chat_messages.h"

namespace book {

std::optional<ChatMessages> ChatMessages::of(std::string_view chat) {
  auto spans = host::message_spans(chat);
  if (!spans) return std::nullopt;
  return ChatMessages(chat, std::move(*spans));
}

std::optional<BookMessage> ChatMessages::at(std::size_t index) const {
  if (index >= spans_.ends.size()) return std::nullopt;
  std::size_t begin = index == 0 ? spans_.first : spans_.ends[index - 1];
  const std::size_t end = spans_.ends[index];
  // Between two elements stand only white space and their comma.
  while (begin < end && (chat_[begin] == ',' || chat_[begin] == ' ' || chat_[begin] == '\n' || chat_[begin] == '\r' ||
                         chat_[begin] == '\t')) {
    ++begin;
  }
  return parse_message(chat_.substr(begin, end - begin));
}

}  // namespace book
