/*
 * Checks the duration text functions first and then the editor state built on them, mostly through
 * tables of cases. The first tests cover formatting, lenient parsing, strict parsing of typed
 * text, and the mask with its sections. The later ones cover how the properties limit day digits,
 * and how the editor clamps values, takes digits, spins and leaves the field. Positions in the
 * tables are 0-based offsets into texts such as "000d 00h 00m 00s", which is 16 characters long.
 */
#include "framework/grid/duration.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/grid/duration_edit.h"

namespace framework::grid {
namespace {

// A value counts units of its precision: 90061 seconds is 86400 + 3600 + 60 + 1, and 1501 minutes
// is 1440 + 60 + 1. Day digits set the least width of the day number, not a limit on it.
TEST(DurationText, FormatsPerPrecisionAndDayDigits) {
  struct Case {
    int64_t value;
    int day_digits;
    TcxDurationEditValuePrecision precision;
    const char* text;
  };
  const Case cases[] = {
      {90061, 3, vpSeconds, "001d 01h 01m 01s"},
      {90061, 0, vpSeconds, "01h 01m 01s"},  // whole days dropped
      {0, 3, vpSeconds, "000d 00h 00m 00s"},
      {86399999, 3, vpSeconds, "999d 23h 59m 59s"},
      {1000 * 86400, 3, vpSeconds, "1000d 00h 00m 00s"},  // longer day numbers kept whole
      {1501, 3, vpMinutes, "001d 01h 01m"},
      {59, 0, vpMinutes, "00h 59m"},
      {49, 2, vpHours, "02d 01h"},
      {25, 0, vpHours, "01h"},
      {7, 1, vpHours, "0d 07h"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDuration(c.value, c.day_digits, c.precision), c.text)
        << c.value << " " << c.day_digits << " " << int{c.precision};
  }
}

// Sections are matched from the last one backwards, so a short text lacks its leading sections:
// "01h 01m 01s" has no days and gives 3661. Failures give 0 here instead of an error.
TEST(DurationText, ParsesSectionsFromTheEnd) {
  struct Case {
    const char* text;
    TcxDurationEditValuePrecision precision;
    int value;
  };
  // At hours "1 2 3" gives 1 * 24 + 2 = 26. The 16-bit day section turns 65537 into 1, hence
  // 86400.
  const Case cases[] = {
      {"2 03 04 05", vpSeconds, 2 * 86400 + 3 * 3600 + 4 * 60 + 5},
      {"001d 01h 01m 01s", vpSeconds, 90061},
      {"5h", vpSeconds, 5},  // one section is the seconds
      {"01h 01m 01s", vpSeconds, 3661},
      {"", vpSeconds, 0},
      {"001d 01h 01m", vpMinutes, 1501},
      {"01h 01m", vpMinutes, 61},
      {"001d 12h", vpHours, 36},
      {"1 2 3", vpHours, 26},               // surplus sections at the end dropped
      {"abc 01h", vpHours, 0},              // a section without digits makes the value 0
      {"65537 0 0 0", vpSeconds, 86400},    // sections are 16-bit
      {"99999999999 0 0 0", vpSeconds, 0},  // past 32 bits: a failure reads 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDuration(c.text, c.precision), c.value) << c.text;
  }
  // Other characters are skipped: "0xh" reads 0 hours.
  EXPECT_EQ(ParseDuration("001d 0xh 01m 01s", vpSeconds), 86400 + 61);
}

// ParseTypedDuration is the strict counterpart of ParseDuration: the inputs that wrap or read 0
// there give no value here.
TEST(DurationText, TypedValueThatDoesNotFitIsRefusedNotWrapped) {
  struct Case {
    const char* text;
    int day_digits;
    TcxDurationEditValuePrecision precision;
    std::optional<int32_t> value;
  };
  // 65535 days are 5662224000 seconds, above the 32-bit limit of 2147483647, although the number
  // fits its five digits. The largest four-digit time, 9999 * 86400 + 86399 = 863999999, still
  // fits.
  const Case cases[] = {
      {"999d 23h 59m 59s", 3, vpSeconds, 86399999},
      {"1000d 00h 00m 00s", 3, vpSeconds, std::nullopt},  // more days than the digits allow
      {"1d 00h 00m 00s", 0, vpSeconds, std::nullopt},     // no day part at all
      {"0 70000 0 0", 4, vpSeconds, std::nullopt},        // wraps to 4464 h at 16 bits
      {"65535 0 0 0", 5, vpSeconds, std::nullopt},        // past 32 bits at seconds
      {"9999d 23h 59m 59s", 4, vpSeconds, 863999999},
      {"999999d 23h 59m", 6, vpMinutes, 1439999999},
      {"abc", 3, vpSeconds, 0},  // no digits: 0, as the display reads it
  };
  for (const Case& c : cases) {
    TTypedDuration typed = ParseTypedDuration(c.text, c.day_digits, c.precision);
    EXPECT_EQ(typed.value, c.value) << c.text;
    // The error text is empty exactly when there is a value.
    EXPECT_EQ(typed.error.empty(), c.value.has_value()) << c.text;
  }
  EXPECT_EQ(ParseTypedDuration("1000d 00h 00m 00s", 3, vpSeconds).error,
            "Podany czas nie mieści się w polu (największy to 999d 23h 59m 59s).");
}

// The maximum is the mask filled with its highest digits: two day digits at minutes give 99 * 1440
// + 1439 = 143999.
TEST(DurationText, MaskRangeAndSections) {
  struct Case {
    int day_digits;
    TcxDurationEditValuePrecision precision;
    const char* mask;
    int64_t max;
  };
  const Case cases[] = {
      {3, vpSeconds, "000d 00h 00m 00s", 86399999},
      {0, vpSeconds, "00h 00m 00s", 86399},
      {2, vpMinutes, "00d 00h 00m", 99 * 1440 + 1439},
      {0, vpMinutes, "00h 00m", 1439},
      {1, vpHours, "0d 00h", 9 * 24 + 23},
      {0, vpHours, "00h", 23},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DurationEditMask(c.day_digits, c.precision), c.mask);
    EXPECT_EQ(GetMaxDuration(c.day_digits, c.precision), c.max) << c.mask;
  }
  // One digit more would pass 32 bits: five at seconds reach 8639999999, and eight at hours reach
  // 2399999999.
  EXPECT_EQ(MaxDayDigits(vpSeconds), 4);
  EXPECT_EQ(MaxDayDigits(vpMinutes), 6);
  EXPECT_EQ(MaxDayDigits(vpHours), 7);

  using S = TDurationSection;
  struct CaretCase {
    int caret;
    int day_digits;
    TcxDurationEditValuePrecision precision;
    S section;
  };
  // A section's letter belongs to that section and the blank after it to the next one: with three
  // day digits, 3 is the "d" and still days, while 4 is the blank and already hours.
  const CaretCase carets[] = {
      {0, 3, vpSeconds, S::dsDays},     {3, 3, vpSeconds, S::dsDays},
      {4, 3, vpSeconds, S::dsHours},    {7, 3, vpSeconds, S::dsHours},
      {8, 3, vpSeconds, S::dsMinutes},  {11, 3, vpSeconds, S::dsMinutes},
      {12, 3, vpSeconds, S::dsSeconds}, {16, 3, vpSeconds, S::dsSeconds},
      {0, 0, vpSeconds, S::dsHours},    {2, 0, vpSeconds, S::dsHours},
      {3, 0, vpSeconds, S::dsMinutes},  {7, 0, vpSeconds, S::dsSeconds},
      {8, 3, vpHours, S::dsMinutes},  // past the last section the precision has
  };
  for (const CaretCase& c : carets) {
    EXPECT_EQ(SectionAtCaret(c.caret, c.day_digits, c.precision), c.section) << c.caret;
  }
  EXPECT_EQ(SectionStart(S::dsHours, 3), 5);
  EXPECT_EQ(SectionStart(S::dsMinutes, 0), 4);
  EXPECT_EQ(SectionStart(S::dsSeconds, 3), 13);
  EXPECT_EQ(SectionLength(S::dsDays, 3), 3);
  // A unit finer than the precision is 0, which is what makes Spin leave the value alone there.
  EXPECT_EQ(DurationUnit(S::dsMinutes, vpHours), 0);
}

TEST(DurationEditProperties, DefaultsAndDigitLimits) {
  TcxDurationEditProperties properties;
  EXPECT_EQ(properties.MiejscNaDni(), 3);
  EXPECT_EQ(properties.PrecyzjaWartosci(), vpSeconds);
  EXPECT_EQ(properties.EditMask(), "000d 00h 00m 00s");
  EXPECT_EQ(properties.MinValue(), 0);
  EXPECT_EQ(properties.MaxValue(), 86399999);
  EXPECT_EQ(properties.Increment(), 1);

  // The limit depends on the precision in force at the call, so the seven digits further down are
  // accepted because hours were set before them.
  properties.SetMiejscNaDni(9);  // beyond 32 bits at seconds
  EXPECT_EQ(properties.MiejscNaDni(), 4);
  properties.SetPrecyzjaWartosci(vpHours);
  properties.SetMiejscNaDni(7);
  EXPECT_EQ(properties.EditMask(), "0000000d 00h");
  EXPECT_EQ(properties.MaxValue(), 9999999LL * 24 + 23);
  // Going from hours to minutes cuts the seven digits to six without a new call to SetMiejscNaDni.
  properties.SetPrecyzjaWartosci(vpMinutes);
  EXPECT_EQ(properties.MiejscNaDni(), 6);
  EXPECT_EQ(properties.EditMask(), "000000d 00h 00m");
}

TEST(DurationEditProperties, DisplayTextsAndValidValues) {
  TcxDurationEditProperties properties;
  EXPECT_EQ(properties.GetDisplayText(Variant::Null(), false), "");
  EXPECT_EQ(properties.GetDisplayText(Variant::Null(), true), "000d 00h 00m 00s");
  EXPECT_EQ(properties.GetDisplayText(Variant::String("2 03 04 05"), false), "002d 03h 04m 05s");
  EXPECT_EQ(properties.GetDisplayText(Variant::Integer(61), false), "000d 00h 01m 01s");
  EXPECT_EQ(properties.EmptyDisplayValue(), "000d 00h 00m 00s");
  try {
    properties.GetDisplayText(Variant::Array({}), false);
    // Reached if nothing was thrown; without it a missing exception would pass unnoticed.
    ADD_FAILURE() << "an array has no duration text";
  } catch (const EDurationConversion& e) {
    EXPECT_STREQ(e.what(), "Nie można skonwertować do typu czas");
  }

  EXPECT_TRUE(properties.IsEditValueValid(Variant::Null()));
  EXPECT_TRUE(properties.IsEditValueValid(Variant::Integer(5)));
  EXPECT_TRUE(properties.IsEditValueValid(Variant::Date(2.5)));
  EXPECT_TRUE(properties.IsEditValueValid(Variant::String("001d 01h 01m 01s")));
  // Display would write four day digits whole, but a typed text has to fit the three digits of the
  // mask.
  EXPECT_FALSE(properties.IsEditValueValid(Variant::String("1000d 00h 00m 00s")));
  EXPECT_FALSE(properties.IsEditValueValid(Variant::Array({})));
}

// The editor is never entered here, so Duration() reads the stored value and not the text.
TEST(DurationEdit, DurationIsClampedAndShown) {
  TcxDurationEdit edit;
  edit.SetDuration(90000000);
  EXPECT_EQ(edit.Duration(), 86399999);
  EXPECT_EQ(edit.Text(), "999d 23h 59m 59s");
  edit.SetEditValue(Variant::Integer(-5));
  EXPECT_EQ(edit.Duration(), 0);
  edit.SetEditValue(Variant::String("3661"));
  EXPECT_EQ(edit.Duration(), 3661);
  edit.SetEditValue(Variant::String("abc"));
  EXPECT_EQ(edit.Duration(), 0);
  edit.SetEditValue(Variant::Double(61.4));
  EXPECT_EQ(edit.EditValue().signed_value(), 61);

  TcxDurationEditProperties properties;
  // Set after construction, which had put the mask's own maximum of 86399999 there.
  properties.SetMaxValue(100);
  edit.SetProperties(properties);
  edit.SetDuration(5000);
  EXPECT_EQ(edit.Duration(), 100);
}

// Covers a digit that fits its section, one that overflows at the section's first place, one that
// overflows at the second, and a caret on a literal or at the end.
TEST(DurationEdit, TypedDigitsFollowTheSectionRanges) {
  struct Case {
    const char* text;
    int caret;
    char digit;
    const char* after;
    int caret_after;
  };
  // Minutes such as 60 or 70 cannot be typed digit by digit; SetText puts them in place unchecked,
  // as a paste would.
  const Case cases[] = {
      {"000d 01h 00m 00s", 6, '3', "000d 03h 00m 00s", 9},  // in range; past "h "
      {"000d 00h 00m 00s", 5, '7', "000d 07h 00m 00s", 9},  // first hour digit 7 is 07
      {"000d 00h 00m 00s", 9, '6', "000d 00h 06m 00s", 13},
      {"000d 19h 00m 00s", 5, '2', "000d 20h 00m 00s", 6},  // 2 over 19 is 20
      {"000d 00h 60m 00s", 10, '5', "000d 00h 05m 00s", 13},
      {"000d 00h 70m 00s", 10, '0', "000d 00h 70m 00s", 10},  // a later 0 out of range: refused
      {"000d 00h 00m 00s", 3, '1', "000d 10h 00m 00s", 6},    // from a literal to the next digit
      {"000d 00h 00m 00s", 0, '9', "900d 00h 00m 00s", 1},
      {"000d 00h 00m 00s", 16, '9', "000d 00h 00m 00s", 16},  // at the end: nothing
  };
  for (const Case& c : cases) {
    TcxDurationEdit edit;
    edit.Enter();
    edit.SetText(c.text);
    // Comes after SetText, since the caret is clamped to the length of the current text.
    edit.SetCaret(c.caret);
    edit.TypeDigit(c.digit);
    EXPECT_EQ(edit.Text(), c.after) << c.text << " @" << c.caret << " " << c.digit;
    EXPECT_EQ(edit.Caret(), c.caret_after) << c.text << " @" << c.caret << " " << c.digit;
  }
}

// The step is the increment times the section's unit: a large step on days at seconds is 10 *
// 86400 = 864000, and a plain one on days at hours is 24, taking 5 to 29.
TEST(DurationEdit, SpinStepsTheSectionUnderTheCaret) {
  struct Case {
    TcxDurationEditValuePrecision precision;
    int64_t value;
    int caret;
    bool up;
    bool large;
    int64_t after;
    int caret_after;
  };
  // Where the precision lacks the section, the computed caret lies past the text and is clamped:
  // 13 + 2 - 1 = 14 becomes 12 for "000d 01h 01m".
  const Case cases[] = {
      {vpSeconds, 5400, 9, true, false, 5460, 10},  // minutes of 01h 30m: +60 s
      {vpSeconds, 5400, 5, false, false, 1800, 6},
      {vpSeconds, 0, 5, false, false, 0, 6},  // clamped at 0
      {vpSeconds, 0, 1, true, true, 864000, 2},
      {vpSeconds, 86399999, 14, true, false, 86399999, 14},  // clamped at the maximum
      {vpMinutes, 61, 12, true, false, 61, 12},              // past the minutes: seconds, no unit
      {vpHours, 5, 8, true, false, 5, 8},                    // past the hours: no step
      {vpHours, 5, 0, true, false, 29, 2},
  };
  for (const Case& c : cases) {
    TcxDurationEditProperties properties;
    properties.SetPrecyzjaWartosci(c.precision);
    TcxDurationEdit edit(properties);
    edit.SetDuration(c.value);
    // Once entered, Spin starts from the value parsed from the text, which SetDuration has just
    // written.
    edit.Enter();
    edit.SetCaret(c.caret);
    edit.Spin(c.up, c.large);
    EXPECT_EQ(edit.Duration(), c.after) << c.value << " @" << c.caret;
    EXPECT_EQ(edit.Caret(), c.caret_after) << c.value << " @" << c.caret;
  }
}

TEST(DurationEdit, LeavingRefusesATypedValueThatDoesNotFit) {
  TcxDurationEdit edit;
  edit.SetDuration(3600);
  edit.Enter();
  edit.SetText("1000d 00h 00m 00s");
  EXPECT_FALSE(edit.Exit());
  EXPECT_EQ(edit.Error(), "Podany czas nie mieści się w polu (największy to 999d 23h 59m 59s).");
  EXPECT_TRUE(edit.Focused());
  // EditValue() reads the stored value even while focused, so it shows that the refused text
  // changed nothing.
  EXPECT_EQ(edit.EditValue().signed_value(), 3600);

  // Typed sections may exceed their usual range: 90 minutes are 5400 seconds, written back as 1
  // hour 30 minutes.
  edit.SetText("0 0 90 0");  // normalised on the way out
  EXPECT_TRUE(edit.Exit());
  EXPECT_EQ(edit.Error(), "");
  EXPECT_FALSE(edit.Focused());
  EXPECT_EQ(edit.Duration(), 5400);
  EXPECT_EQ(edit.Text(), "000d 01h 30m 00s");
  EXPECT_EQ(edit.Caret(), 16);
}

}  // namespace
}  // namespace framework::grid
