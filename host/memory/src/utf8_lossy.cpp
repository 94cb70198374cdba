#include "host/utf8_lossy.h"

#include <cstdint>

namespace host {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Lead {
  int continuations;    // bytes that must follow
  std::uint8_t low;     // allowed range of the first continuation byte
  std::uint8_t high;
};

// The first continuation byte's range rules out overlong forms, surrogates and values above U+10FFFF.
bool classify(std::uint8_t byte, Lead& lead) {
  if (byte >= 0xC2 && byte <= 0xDF) lead = {1, 0x80, 0xBF};
  else if (byte == 0xE0) lead = {2, 0xA0, 0xBF};
  else if (byte == 0xED) lead = {2, 0x80, 0x9F};
  else if (byte >= 0xE1 && byte <= 0xEF) lead = {2, 0x80, 0xBF};
  else if (byte == 0xF0) lead = {3, 0x90, 0xBF};
  else if (byte == 0xF4) lead = {3, 0x80, 0x8F};
  else if (byte >= 0xF1 && byte <= 0xF3) lead = {3, 0x80, 0xBF};
  else return false;
  return true;
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = static_cast<std::uint8_t>(bytes[at]);
    if (byte < 0x80) {
      text.push_back(bytes[at++]);
      continue;
    }
    Lead lead{};
    if (!classify(byte, lead)) {
      text.append(kReplacement);
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    bool complete = true;
    for (int i = 0; i < lead.continuations; ++i, ++end) {
      const std::uint8_t low = i == 0 ? lead.low : 0x80;
      const std::uint8_t high = i == 0 ? lead.high : 0xBF;
      if (end >= bytes.size() || static_cast<std::uint8_t>(bytes[end]) < low ||
          static_cast<std::uint8_t>(bytes[end]) > high) {
        complete = false;
        break;
      }
    }
    if (complete) text.append(bytes.substr(at, end - at));
    else text.append(kReplacement);
    at = end;
  }
  return text;
}

}  // namespace host
