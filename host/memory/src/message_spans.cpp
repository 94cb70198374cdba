#include "host/message_spans.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>

namespace host {
namespace {

// Follows the events of the document and notes where each element of the root's "messages" array ends.
// The iterative parser reports a bracket while the stream still stands on it, and any other value once
// the stream has passed it.
class SpanReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, SpanReader> {
 public:
  explicit SpanReader(const rapidjson::MemoryStream& stream) : stream_(stream) {}

  bool Default() { return value_ended(stream_.Tell()); }
  bool String(const char*, rapidjson::SizeType, bool) { return value_ended(stream_.Tell()); }
  bool RawNumber(const char*, rapidjson::SizeType, bool) { return value_ended(stream_.Tell()); }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    if (depth_ == 1) key_is_messages_ = std::string_view(text, length) == "messages";
    return true;
  }
  bool StartObject() { return open(false); }
  bool EndObject(rapidjson::SizeType) { return close(); }
  bool StartArray() { return open(true); }
  bool EndArray(rapidjson::SizeType) { return close(); }

  bool root_is_object() const { return root_is_object_; }
  std::optional<MessageSpans>& found() { return found_; }

 private:
  bool open(bool array) {
    if (depth_ == 0) root_is_object_ = !array;
    if (depth_ == 1 && key_is_messages_) {
      // A later "messages" member replaces an earlier one, whatever it holds.
      found_.reset();
      if (array) {
        current_ = MessageSpans{{}, stream_.Tell() + 1};
        in_messages_ = true;
      }
    }
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    if (depth_ == 1 && in_messages_) {
      in_messages_ = false;
      found_ = std::move(current_);
      return true;
    }
    return value_ended(stream_.Tell() + 1);
  }
  bool value_ended(std::size_t end) {
    if (depth_ == 1 && key_is_messages_ && !in_messages_) found_.reset();
    if (depth_ == 2 && in_messages_) current_.ends.push_back(end);
    return true;
  }

  const rapidjson::MemoryStream& stream_;
  int depth_ = 0;
  bool root_is_object_ = false;
  bool key_is_messages_ = false;
  bool in_messages_ = false;
  MessageSpans current_;
  std::optional<MessageSpans> found_;
};

bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ','; }

}  // namespace

std::optional<MessageSpans> message_spans(std::string_view chat) {
  rapidjson::MemoryStream stream(chat.data(), chat.size());
  SpanReader spans(stream);
  rapidjson::Reader reader;
  constexpr unsigned kFlags =
      rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseNumbersAsStringsFlag;
  if (reader.Parse<kFlags>(stream, spans).IsError() || !spans.root_is_object()) return std::nullopt;
  return std::move(spans.found());
}

std::string messages_json(std::string_view chat, const MessageSpans& spans, std::size_t from, std::size_t count) {
  const std::size_t total = spans.ends.size();
  from = std::min(from, total);
  const std::size_t to = from + std::min(count, total - from);
  if (from == to) return "[]";
  std::size_t begin = from == 0 ? spans.first : spans.ends[from - 1];
  // Between two elements stand only white space and their comma.
  while (begin < chat.size() && is_separator(chat[begin])) ++begin;
  const std::size_t end = spans.ends[to - 1];
  std::string json;
  json.reserve(end - begin + 2);
  json.append("[").append(chat.substr(begin, end - begin)).append("]");
  return json;
}

}  // namespace host
