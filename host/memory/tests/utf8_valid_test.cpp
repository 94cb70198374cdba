#include "host/utf8_valid.h"

#include <gtest/gtest.h>
#include <rapidjson/encodings.h>
#include <rapidjson/memorystream.h>

#include <string>

namespace host {
namespace {

kivora::ByteView bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The JSON reader's own judgement, code point by code point: the fast check must agree with it exactly, since
// check_json skips the reader's check whenever the fast one passes.
bool reader_accepts(std::string_view s) {
  rapidjson::MemoryStream stream(s.data(), s.size());
  struct Sink {
    void Put(char) {}
  } sink;
  while (stream.Tell() < s.size()) {
    if (!rapidjson::UTF8<>::Validate(stream, sink)) return false;
  }
  return true;
}

TEST(Utf8Valid, JudgesKnownSequences) {
  const struct {
    std::string_view bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ascii", true},
      {std::string_view("nul\0inside", 10), true},
      {"caf\xC3\xA9", true},
      {"\xE2\x82\xAC and \xF0\x9F\x98\x80", true},
      {"\xF4\x8F\xBF\xBF", true},          // U+10FFFF
      {"\xC3", false},                     // cut short
      {"\xC3\x28", false},                 // bad continuation
      {"\xC0\xAF", false},                 // overlong
      {"\xE0\x80\xAF", false},             // overlong
      {"\xED\xA0\x80", false},             // surrogate
      {"\xF4\x90\x80\x80", false},         // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", false},     // five-byte form
      {"\x80", false},                     // lone continuation
      {"\xFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(bytes_of(c.bytes)), c.valid) << testing::PrintToString(c.bytes);
}

TEST(Utf8Valid, FindsAFaultAtAnyPlaceInLongAsciiRuns) {
  // The ASCII runs are skipped in blocks, so the fault is put at every offset across several blocks.
  for (std::size_t at = 0; at < 80; ++at) {
    std::string text(80, 'a');
    text[at] = '\xC3';
    EXPECT_FALSE(is_valid_utf8(bytes_of(text))) << at;
    text.insert(at + 1, 1, '\xA9');
    EXPECT_TRUE(is_valid_utf8(bytes_of(text))) << at;
  }
}

TEST(Utf8Valid, AgreesWithTheJsonReaderOnEveryLeadAndSecondByte) {
  const char tails[] = {'\x41', '\x80', '\xBF', '\xC0'};
  std::size_t disagreements = 0;
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int second = 0; second <= 0xFF; ++second) {
      for (const char third : tails) {
        for (const char fourth : tails) {
          const std::string s = {static_cast<char>(lead), static_cast<char>(second), third, fourth};
          if (is_valid_utf8(bytes_of(s)) != reader_accepts(s)) {
            ++disagreements;
            ADD_FAILURE() << testing::PrintToString(s);
          }
          if (disagreements > 10) return;
        }
      }
    }
  }
}

}  // namespace
}  // namespace host
