/*
 * Checks ConvertVariant and the date and letter-case helpers against tables of inputs and expected
 * results. The conversion tests use a default FormatSettings, whose comma decimals and year-first
 * dates the expected values depend on. Accepted and refused inputs are kept in separate tests, and
 * each table row is traced by its text.
 */
#include "framework/data/dataset/variant_convert.h"

#include <gtest/gtest.h>

#include "framework/data/dataset/date_text.h"
#include "framework/data/dataset/text_case.h"

namespace framework::data {
namespace {

TEST(VariantConvertTest, ConvertsTextsInTheLocaleFormats) {
  FormatSettings polish;
  struct Case {
    Variant from;
    uint16_t to;
    Variant expected;
  };
  // Covers text to value and value to text. The half in 45352.5 is noon, which is why it prints
  // with 12:00:00.
  const Case cases[] = {
      {Variant::String("42"), kVarInteger, Variant::Integer(42)},
      {Variant::String(" -7"), kVarInt64, Variant::Int64(-7)},
      {Variant::String("1,5"), kVarDouble, Variant::Double(1.5)},
      {Variant::Double(2.25), kVarString, Variant::String("2,25")},
      {Variant::Boolean(true), kVarString, Variant::String("True")},
      {Variant::String("false"), kVarBoolean, Variant::Boolean(false)},
      {Variant::String("2024-03-01"), kVarDate, Variant::Date(45352)},
      {Variant::String("2024-03-01 12:00"), kVarDate, Variant::Date(45352.5)},
      {Variant::Date(45352.5), kVarString, Variant::String("2024-03-01 12:00:00")},
      {Variant::Integer(7), kVarString, Variant::String("7")},
      {Variant::Null(), kVarString, Variant::String("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VariantText(c.expected, polish));
    EXPECT_EQ(ConvertVariant(c.from, c.to, polish), c.expected);
  }
}

// Each row fails for its own reason: "1.5" has a point where the format wants a comma,
// "99999999999" exceeds 32 bits, February has no 30th, and "tak" is neither the format's word for
// true or false nor the English one.
TEST(VariantConvertTest, RefusesWhatIsNotOfTheType) {
  FormatSettings polish;
  const std::pair<Variant, uint16_t> cases[] = {
      {Variant::String("abc"), kVarInteger},     {Variant::String(""), kVarDouble},
      {Variant::String("1.5"), kVarDouble},      {Variant::String("99999999999"), kVarInteger},
      {Variant::String("2024-02-30"), kVarDate}, {Variant::Null(), kVarInteger},
      {Variant::String("tak"), kVarBoolean},
  };
  for (const auto& [from, to] : cases) {
    SCOPED_TRACE(VariantText(from, polish));
    EXPECT_THROW(ConvertVariant(from, to, polish), EVariantConversionError);
  }
}

TEST(VariantConvertTest, TimeAndDateTextsRoundTrip) {
  FormatSettings format;
  // Day-first dates make "2024.03.01" unreadable below, although its separator matches. A time
  // alone is a fraction of a day: 0.75 times 24 hours is 18:00.
  format.short_date_format = "dd.MM.yyyy";
  EXPECT_EQ(DateText(45352, format), "01.03.2024");
  EXPECT_EQ(TimeText(0.75, format), "18:00:00");
  EXPECT_EQ(ParseDateTimeText("01.03.2024 18:00:00", format), 45352.75);
  EXPECT_EQ(ParseDateTimeText("18:00", format), 0.75);
  EXPECT_EQ(ParseDateTimeText("2024.03.01", format), std::nullopt);
}

TEST(TextCaseTest, UpperCasesPolishLetters) {
  // These letters take several bytes each in UTF-8, so a byte-wise ASCII conversion would leave
  // them small. The next check holds that capitals and symbols stay as they are.
  EXPECT_EQ(UpperCase("zażółć gęślą jaźń"), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
  EXPECT_EQ(UpperCase("Łódź €"), "ŁÓDŹ €");
}

}  // namespace
}  // namespace framework::data
