/*
 * Pins down two families of number readers through tables of text and expected result, where
 * std::nullopt stands for refused text. TryStrToInt, StrToIntDef and StrToInt take leading blanks
 * and hexadecimal prefixes and differ in how they report failure: no value, a default, or
 * EConvertError. The ParseDecimal and ParseHex32 readers refuse such texts.
 */
#include "setup/text/number_text.h"

#include <gtest/gtest.h>

#include "setup/text/exceptions.h"

namespace qex {
namespace {

TEST(NumberTextTest, ReadsThirtyTwoBitIntegers) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // Decimal text must fit the signed range, so "2147483648" is refused, while hexadecimal text may
  // fill all 32 bits: "$FFFFFFFF" reads as -1.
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
  EXPECT_EQ(StrToInt(" -12"), -12);
  try {
    StrToInt("abc");
    ADD_FAILURE() << "no error for abc";
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "'abc' is not a valid integer value");
  }
}

// The strict readers take no blanks, no hexadecimal prefix and one sign at most.
TEST(NumberTextTest, StrictDecimalAndHexadecimal) {
  // Two expected columns, because "2147483648" fits 64 bits but not 32.
  struct Case {
    const char* text;
    std::optional<int64_t> decimal;
    std::optional<int32_t> decimal32;
  };
  const Case cases[] = {
      {"42", 42, 42},
      {"+42", 42, 42},
      {"-42", -42, -42},
      {"+-4", std::nullopt, std::nullopt},
      {" 4", std::nullopt, std::nullopt},
      {"$10", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"2147483648", 2147483648ll, std::nullopt},
      {"-9223372036854775808", INT64_MIN, std::nullopt},
      {"9223372036854775808", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDecimal(c.text), c.decimal) << c.text;
    EXPECT_EQ(ParseDecimal32(c.text), c.decimal32) << c.text;
  }
  EXPECT_EQ(ParseHex32("0409"), 0x409u);
  EXPECT_EQ(ParseHex32("ffffffff"), 0xFFFFFFFFu);
  // Nine digits need 33 bits, one more than the result holds.
  EXPECT_EQ(ParseHex32("100000000"), std::nullopt);
  EXPECT_EQ(ParseHex32("x1"), std::nullopt);
  EXPECT_EQ(ParseHex32(""), std::nullopt);
}

}  // namespace
}  // namespace qex
