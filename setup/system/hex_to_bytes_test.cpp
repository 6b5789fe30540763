/*
 * Checks the conversion with a table of valid and rejected texts.
 */
#include "setup/system/hex_to_bytes.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

using namespace std::string_literals;

TEST(HexToBytesTest, Conversions) {
  // The s suffix keeps the length of each literal; as a plain C string, "\0\xFF\x7F" would end at
  // its first byte. Blanks and a "0x" prefix are rejected.
  const struct {
    const char* hex;
    std::optional<std::string> bytes;
  } cases[] = {
      {"", ""s},
      {"0A1", "\x0A\x01"s},
      {"00ff7F", "\0\xFF\x7F"s},
      {"F", "\x0F"s},
      {"zz", std::nullopt},
      {"0A1G", std::nullopt},
      {"0A 1", std::nullopt},
      {"0x0A", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HexToBytes(c.hex), c.bytes) << c.hex;
  }
}

}  // namespace
}  // namespace qex
