#include "setup/text/number_text.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

TEST(NumberTextTest, ReadsThirtyTwoBitIntegers) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"  -12", -12},
      {"+7", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"$ff", 255},
      {"0x10", 16},
      {"$FFFFFFFF", -1},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"12 ", std::nullopt},
      {"1e3", std::nullopt},
      {"0x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TryStrToInt(c.text), c.value) << c.text;
  EXPECT_EQ(StrToIntDef("seven", 3), 3);
}

}  // namespace
}  // namespace qex
