/*
 * Checks the two decoders that turn raw bytes into UTF-8: the lenient one, which keeps valid text
 * and puts U+FFFD in place of broken parts, and the CP437 one. Both run over tables of input and
 * exact output, and the lenient decoder then serves to check what the CP437 decoder produces.
 */
#include "text_decoding.h"

#include <gtest/gtest.h>

#include <string>

namespace kivora {
namespace {

// A view, not a copy: the string must outlive it. Embedded NULs are kept, since the size is passed
// along.
ByteView bytes_of(const std::string& s) { return ByteView(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()); }

constexpr const char* R = "\xEF\xBF\xBD";  // U+FFFD

TEST(DecodeUtf8Lenient, KeepsValidTextAndReplacesEachMaximalInvalidSubpart) {
  // One replacement stands for the longest start of a sequence that could still have become valid.
  // E2 82 cut short gives one, while E0 80 AF gives three, because 80 can never follow E0.
  // Literals such as "a\x80" "b" are split because a hex escape would otherwise swallow the "b".
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"empty", "", ""},
      {"ascii with NUL", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"two, three and four byte forms", "\xC3\xB1 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xB1 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"highest scalar", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"lone continuation", "a\x80" "b", std::string("a") + R + "b"},
      {"two lone continuations", "\x80\xBF", std::string(R) + R},
      {"C0 and C1 leads are overlong", "\xC0\xAF\xC1\xBF", std::string(R) + R + R + R},
      {"overlong three byte", "\xE0\x80\xAF", std::string(R) + R + R},
      {"surrogate", "\xED\xA0\x80", std::string(R) + R + R},
      {"above U+10FFFF", "\xF4\x90\x80\x80", std::string(R) + R + R + R},
      {"F5 and FF leads", "\xF5\xFF", std::string(R) + R},
      {"truncated three byte at end", "x\xE2\x82", std::string("x") + R},
      {"truncated four byte before ascii", "\xF0\x9F\x98" "a", std::string(R) + "a"},
      {"truncated sequence before a valid one", "\xE2\x82\xC3\xB1", std::string(R) + "\xC3\xB1"},
      {"lead at the very end", "ok\xC3", std::string("ok") + R},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_utf8_lenient(bytes_of(c.in)), c.out) << c.name;
}

TEST(DecodeCp437, MapsAsciiAsItIsAndTheHighHalfByTheTable) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain/name.txt", "plain/name.txt"},
      {"\x80", "\xC3\x87"},                  // Ç
      {"\x81\x82", "\xC3\xBC\xC3\xA9"},      // üé
      {"\x9E", "\xE2\x82\xA7"},              // ₧
      {"\xA4\xA5", "\xC3\xB1\xC3\x91"},      // ñÑ
      {"\xB0", "\xE2\x96\x91"},              // ░
      {"\xE1", "\xC3\x9F"},                  // ß
      {"\xE3", "\xCF\x80"},                  // π
      {"\xFE\xFF", "\xE2\x96\xA0\xC2\xA0"},  // ■ and no-break space
  };
  for (const Case& c : cases) EXPECT_EQ(decode_cp437(bytes_of(c.in)), c.out) << c.in;
}

TEST(DecodeCp437, EveryHighByteBecomesOneCharacterOfValidUtf8) {
  // The counter is an int because an 8-bit one would wrap from 0xFF to 0 and never end the loop.
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::string decoded = decode_cp437(bytes_of(one));
    EXPECT_GE(decoded.size(), 2u) << b;
    // The lenient decoder changes ill-formed bytes, so an unchanged result means the output was
    // valid UTF-8.
    EXPECT_EQ(decode_utf8_lenient(bytes_of(decoded)), decoded) << b;
  }
}

}  // namespace
}  // namespace kivora
