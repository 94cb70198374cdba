// One message record of the chat document as the book reads it, parsed from its own span of the document so
// that only one message at a time is held as values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace book {

struct BookAttachment {
  std::string file_name;
  std::string kind;  // "image", "sticker", "audio", "video", "vcard", "document", "unknown"
  bool omitted = false;
  bool view_once = false;
  std::string title;
};

struct BookPollOption {
  std::string text;
  long votes = 0;
};

struct BookMessage {
  std::string ts;
  std::optional<std::string> sender;
  std::string kind;  // "system", "text", "media"
  std::string text;
  std::optional<BookAttachment> attachment;
  bool edited = false;
  bool deleted = false;
  bool waiting = false;
  struct Location {
    std::string name;
    std::string url;
    double lat = 0;
    double lng = 0;
  };
  std::optional<Location> location;
  struct Poll {
    std::string question;
    std::vector<BookPollOption> options;
  };
  std::optional<Poll> poll;
  struct Call {
    bool video = false;
    bool missed = false;
    bool group = false;
  };
  std::optional<Call> call;

  std::string_view month() const { return std::string_view(ts).substr(0, 7); }
  std::string_view day() const { return std::string_view(ts).substr(0, 10); }
  std::string_view time() const { return ts.size() >= 16 ? std::string_view(ts).substr(11, 5) : std::string_view(); }
};

// Reads one message record's JSON text; nullopt when it is not an object with a timestamp text.
std::optional<BookMessage> parse_message(std::string_view json);

// A name trimmed and lower-cased: a message is the own sender's when the folded names are equal.
std::string folded_name(std::string_view name);

}  // namespace book
