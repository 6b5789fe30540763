/*
 * Checks the conversions that the Variant class offers as members, together with the date and
 * letter-case helpers. Rows are built through Variant's implicit constructors, so the C++ type of
 * each literal decides which variant type is tested. ConvertTo is run under a default
 * FormatSettings, and a refusal must surface as EVariantConversionError.
 */
#include "framework/data/dataset/variant.h"

#include <gtest/gtest.h>

#include "framework/data/dataset/date_text.h"
#include "framework/data/dataset/text_case.h"

namespace framework::data {
namespace {

TEST(VariantTest, ConvertsTextsInTheLocaleFormats) {
  FormatSettings polish;
  struct Case {
    Variant from;
    VarType to;
    Variant expected;
  };
  // Equality compares the held type as well as the value, so the Int64 row needs int64_t{-7}: a
  // plain -7 would build an Integer and never match. DateValue likewise keeps a date apart from a
  // Double of the same number.
  const Case cases[] = {
      {Variant("42"), VarType::kInteger, Variant(42)},
      {Variant(" -7"), VarType::kInt64, Variant(int64_t{-7})},
      {Variant("1,5"), VarType::kDouble, Variant(1.5)},
      {Variant(2.25), VarType::kString, Variant("2,25")},
      {Variant(true), VarType::kString, Variant("True")},
      {Variant("false"), VarType::kBoolean, Variant(false)},
      {Variant("2024-03-01"), VarType::kDate, Variant(DateValue{45352})},
      {Variant("2024-03-01 12:00"), VarType::kDate, Variant(DateValue{45352.5})},
      {Variant(DateValue{45352.5}), VarType::kString, Variant("2024-03-01 12:00:00")},
      {Variant(7), VarType::kString, Variant("7")},
      {Variant(), VarType::kString, Variant("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.ToText(polish));
    EXPECT_EQ(c.from.ConvertTo(c.to, polish), c.expected);
  }
}

TEST(VariantTest, RefusesWhatIsNotOfTheType) {
  FormatSettings polish;
  // The empty text and the default-built Null are separate cases here: the first has no digits to
  // parse, the second has no value at all.
  const std::pair<Variant, VarType> cases[] = {
      {Variant("abc"), VarType::kInteger},     {Variant(""), VarType::kDouble},
      {Variant("1.5"), VarType::kDouble},      {Variant("99999999999"), VarType::kInteger},
      {Variant("2024-02-30"), VarType::kDate}, {Variant(), VarType::kInteger},
      {Variant("tak"), VarType::kBoolean},
  };
  for (const auto& [from, to] : cases) {
    // The source is traced, since a refused row has no result to show; Null appears as an empty
    // text.
    SCOPED_TRACE(from.ToText(polish));
    EXPECT_THROW(from.ConvertTo(to, polish), EVariantConversionError);
  }
}

TEST(VariantTest, TimeAndDateTextsRoundTrip) {
  FormatSettings format;
  // Order and separator are set separately here. With the day first, 45352 prints as "01.03.2024",
  // and "2024.03.01" is refused for its order even though the dots match.
  format.date_order = FormatSettings::DateOrder::kDayMonthYear;
  format.date_separator = '.';
  EXPECT_EQ(DateText(45352, format), "01.03.2024");
  EXPECT_EQ(TimeText(0.75, format), "18:00:00");
  EXPECT_EQ(ParseDateTimeText("01.03.2024 18:00:00", format), 45352.75);
  EXPECT_EQ(ParseDateTimeText("18:00", format), 0.75);
  EXPECT_EQ(ParseDateTimeText("2024.03.01", format), std::nullopt);
}

// Mixes accented and plain letters, so both must be raised in one pass; the euro sign has no
// capital and must come through unchanged.
TEST(TextCaseTest, UpperCasesPolishLetters) {
  EXPECT_EQ(UpperCase("zażółć gęślą jaźń"), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
  EXPECT_EQ(UpperCase("Łódź €"), "ŁÓDŹ €");
}

}  // namespace
}  // namespace framework::data
