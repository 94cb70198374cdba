#include "host/memory_id.h"

#include <gtest/gtest.h>

#include <string_view>

namespace host {
namespace {

kivora::ByteView bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(MemoryId, MatchesPublishedFnv1a64Vectors) {
  const struct {
    std::string_view input;
    std::string_view id;
  } cases[] = {
      {"", "cbf29ce484222325"},
      {"a", "af63dc4c8601ec8c"},
      {"foobar", "85944171f73967e8"},
  };
  for (const auto& c : cases) EXPECT_EQ(memory_id(bytes_of(c.input)), c.id) << c.input;
}

TEST(MemoryId, PrintsSixteenLowercaseDigitsWithLeadingZeros) {
  EXPECT_EQ(memory_id_text(0), "0000000000000000");
  EXPECT_EQ(memory_id_text(0xabcULL), "0000000000000abc");
  EXPECT_EQ(memory_id_text(0xFEDCBA9876543210ULL), "fedcba9876543210");
}

TEST(MemoryId, EverySingleByteChangeGivesAnotherId) {
  kivora::Bytes bytes(64, 0x5a);
  const std::string original = memory_id(bytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    kivora::Bytes changed = bytes;
    changed[i] ^= 0x01;
    const std::string id = memory_id(changed);
    EXPECT_NE(id, original) << i;
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  }
}

TEST(MemoryId, BlockwiseHashEqualsOnePassAndStopsWhenCancelled) {
  kivora::Bytes big(3 * (1u << 20) + 17);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
  std::atomic<bool> cancel{false};
  EXPECT_EQ(fnv1a64(big, cancel), fnv1a64(big));
  cancel = true;
  EXPECT_EQ(fnv1a64(big, cancel), std::nullopt);
}

}  // namespace
}  // namespace host
