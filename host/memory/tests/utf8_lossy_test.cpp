#include "host/utf8_lossy.h"

#include <gtest/gtest.h>

namespace host {
namespace {

constexpr std::string_view R = "\xEF\xBF\xBD";

std::string s(std::string_view v) { return std::string(v); }

TEST(Utf8Lossy, KeepsValidTextAndReplacesEachInvalidSequenceOnce) {
  const struct {
    std::string input;
    std::string expected;
  } cases[] = {
      {"plain ascii", "plain ascii"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"a\xFF" "b", "a" + s(R) + "b"},                      // never a lead byte
      {"\xC0\xAF", s(R) + s(R)},                            // overlong lead, then a lone continuation
      {"\xE2\x82", s(R)},                                   // truncated at the end: one replacement
      {"\xE2\x82X", s(R) + "X"},                            // truncated before an ASCII byte
      {"\xED\xA0\x80", s(R) + s(R) + s(R)},                 // surrogate: the second byte is out of range
      {"\xF4\x90\x80\x80", s(R) + s(R) + s(R) + s(R)},      // above U+10FFFF
      {"\xF0\x9F\x98", s(R)},                               // three bytes of a four-byte sequence
      {std::string("a\0b", 3), std::string("a\0b", 3)},     // NUL is valid UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_lossy(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace host
