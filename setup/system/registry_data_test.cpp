#include "setup/system/registry_data.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

using namespace std::string_literals;

TEST(RegistryDataTest, OnlyARealTerminatingZeroIsDropped) {
  EXPECT_EQ(WithoutTerminatingNul("abc\0"s), "abc");
  EXPECT_EQ(WithoutTerminatingNul("abc"s), "abc");  // stored without a terminator
  EXPECT_EQ(WithoutTerminatingNul(""s), "");
  EXPECT_EQ(WithoutTerminatingNul("\0"s), "");
  EXPECT_EQ(WithoutTerminatingNul("a\0\0"s), "a\0"s);
}

TEST(RegistryDataTest, MultiStringItems) {
  const struct {
    std::string text;
    std::vector<std::string> items;
  } cases[] = {
      {"A\0B\0"s, {"A", "B"}},
      {"A\0B"s, {"A", "B"}},  // last string without its zero
      {""s, {}},
      {"\0"s, {}},           // an empty list written as one zero byte
      {"A\0\0B\0"s, {"A"}},  // an empty string ends the list
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MultiStringItems(c.text), c.items) << testing::PrintToString(c.text);
  }
}

TEST(RegistryDataTest, DwordBytesAndHex) {
  EXPECT_EQ(DwordData(0x12345678), "\x78\x56\x34\x12"s);
  EXPECT_EQ(DwordFromData("\x78\x56\x34\x12"s), 0x12345678u);
  EXPECT_EQ(DwordFromData("\x01\x02\x03"s), std::nullopt);
  EXPECT_EQ(DwordFromData("\x01\x02\x03\x04\x05"s), std::nullopt);
  EXPECT_EQ(BytesToHex("\x01\xAB\x00\xff"s), "01AB00FF");
  EXPECT_EQ(BytesToHex(""), "");
}

}  // namespace
}  // namespace qex
