/*
 * Converts between an integer amount of time and its text in days, hours, minutes and seconds, and
 * maps caret positions in that text to sections. Both parsers split the text with
 * DurationSections, read digits with DigitsToInt and weight each section by DurationUnit; one
 * wraps on overflow, the other refuses with a message. The formatter, the mask and the caret
 * functions each spell out the same layout, so a change to it must be made in all of them.
 */
#include "framework/grid/duration.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

namespace framework::grid {

namespace {

// Sections are counted from days, so a coarser precision loses them at the end.
int DurationSectionCount(TcxDurationEditValuePrecision precision) {
  switch (precision) {
    case vpMinutes:
      return 3;
    case vpHours:
      return 2;
    case vpSeconds:
      break;
  }
  return 4;
}

// Pads only: a number longer than the digits is not cut.
std::string PadLeftZeros(int64_t value, int digits) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

std::string FormatDays(int64_t days, int day_digits) {
  return day_digits == 0 ? std::string() : PadLeftZeros(days, day_digits) + "d ";
}

// The sections of a text split at blanks, as many as the precision has: surplus ones at the
// end dropped, missing ones added in front as "0".
std::vector<std::string_view> DurationSections(std::string_view text,
                                               TcxDurationEditValuePrecision precision) {
  // The views point into the caller's text, which must outlive them.
  std::vector<std::string_view> sections;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t blank = text.find(' ', pos);
    if (blank == std::string_view::npos) blank = text.size();
    // Skips the empty pieces between repeated blanks.
    if (blank > pos) sections.push_back(text.substr(pos, blank - pos));
    pos = blank + 1;
  }
  size_t count = DurationSectionCount(precision);
  // Filling in front aligns a short text to the right: "5 30" at seconds precision becomes 0, 0,
  // 5, 30, that is 5 minutes 30 seconds.
  if (sections.size() > count) sections.resize(count);
  while (sections.size() < count) sections.insert(sections.begin(), "0");
  return sections;
}

// The number the section's digits form; nullopt without digits or past 32 bits.
std::optional<int64_t> DigitsToInt(std::string_view section) {
  int64_t value = 0;
  bool any = false;
  for (char c : section) {
    if (c < '0' || c > '9') continue;
    any = true;
    value = value * 10 + (c - '0');
    // Checked after each digit, so the 64-bit value can't overflow however long the section is.
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  }
  if (!any) return std::nullopt;
  return value;
}

// Indexed by a section's position in the split text, so the order must match the text's.
constexpr std::array<TDurationSection, 4> kDurationSectionOrder = {
    TDurationSection::dsDays, TDurationSection::dsHours, TDurationSection::dsMinutes,
    TDurationSection::dsSeconds};

}  // namespace

// Rows are picked by the precision's numeric value and columns by the section's, so reordering
// either enum means reordering the table.
int64_t DurationUnit(TDurationSection section, TcxDurationEditValuePrecision precision) {
  static constexpr std::array<std::array<int64_t, 4>, 3> kUnits = {{
      {86400, 3600, 60, 1},
      {1440, 60, 1, 0},
      {24, 1, 0, 0},
  }};
  return kUnits[precision][static_cast<int>(section)];
}

// The sign is dropped. At seconds precision with 3 day digits, 93784 is one day (86400) and a rest
// of 7384, giving "001d 02h 03m 04s".
std::string FormatDuration(int64_t value, int day_digits, TcxDurationEditValuePrecision precision) {
  int64_t rest = std::llabs(value);
  int64_t days = rest / DurationUnit(TDurationSection::dsDays, precision);
  rest %= DurationUnit(TDurationSection::dsDays, precision);
  std::string text = FormatDays(days, day_digits);
  switch (precision) {
    case vpHours:
      return text + PadLeftZeros(rest, 2) + "h";
    case vpMinutes:
      return text + PadLeftZeros(rest / 60, 2) + "h " + PadLeftZeros(rest % 60, 2) + "m";
    case vpSeconds:
      break;
  }
  return text + PadLeftZeros(rest / 3600, 2) + "h " + PadLeftZeros(rest % 3600 / 60, 2) + "m " +
         PadLeftZeros(rest % 60, 2) + "s";
}

// "1d 2h 3m 4s" at seconds precision adds 86400, 7200, 180 and 4 to 93784. A section past 32 bits
// also makes the result 0, since DigitsToInt returns nothing for it.
int ParseDuration(std::string_view text, TcxDurationEditValuePrecision precision) {
  std::vector<std::string_view> sections = DurationSections(text, precision);
  uint32_t total = 0;
  for (size_t i = 0; i < sections.size(); ++i) {
    std::optional<int64_t> value = DigitsToInt(sections[i]);
    if (!value) return 0;
    // Kept as the stored 32-bit integer does: sections in 16 bits, the sum wrapping.
    total +=
        static_cast<uint32_t>((*value % 65536) * DurationUnit(kDurationSectionOrder[i], precision));
  }
  return static_cast<int32_t>(total);
}

// Sections are checked from left to right, so days out of range are refused before a later section
// without digits can turn the result into 0.
TTypedDuration ParseTypedDuration(std::string_view text, int day_digits,
                                  TcxDurationEditValuePrecision precision) {
  std::vector<std::string_view> sections = DurationSections(text, precision);
  int64_t max_days = MaxDurationDays(day_digits);
  std::string refused =
      "Podany czas nie mieści się w polu (największy to " +
      FormatDuration(GetMaxDuration(day_digits, precision), day_digits, precision) + ").";
  int64_t total = 0;
  for (size_t i = 0; i < sections.size(); ++i) {
    // A section without digits reads as 0 for the whole text, as elsewhere.
    if (sections[i].find_first_of("0123456789") == std::string_view::npos) return {0, {}};
    std::optional<int64_t> value = DigitsToInt(sections[i]);
    // Digits are known to be present here, so a missing value means the section passed 32 bits.
    if (!value) return {std::nullopt, refused};
    TDurationSection section = kDurationSectionOrder[i];
    // Days are bounded by their digits; the other sections would wrap at 16 bits.
    bool fits = section == TDurationSection::dsDays ? *value <= max_days : *value <= 65535;
    if (!fits) return {std::nullopt, refused};
    // Summed in 64 bits so that the total can be compared with the 32-bit limit below before
    // narrowing.
    total += *value * DurationUnit(section, precision);
  }
  if (total > std::numeric_limits<int32_t>::max()) return {std::nullopt, refused};
  return {static_cast<int32_t>(total), {}};
}

// Must keep the layout FormatDuration writes, including the blank after the day part.
std::string DurationEditMask(int day_digits, TcxDurationEditValuePrecision precision) {
  std::string mask = day_digits > 0 ? std::string(day_digits, '0') + "d " : std::string();
  switch (precision) {
    case vpHours:
      return mask + "00h";
    case vpMinutes:
      return mask + "00h 00m";
    case vpSeconds:
      break;
  }
  return mask + "00h 00m 00s";
}

// Three day digits at seconds precision give 999 * 86400 + 86399 = 86399999.
int64_t GetMaxDuration(int day_digits, TcxDurationEditValuePrecision precision) {
  int64_t max = MaxDurationDays(day_digits) * DurationUnit(TDurationSection::dsDays, precision) +
                23 * DurationUnit(TDurationSection::dsHours, precision);
  if (precision != vpHours) max += 59 * DurationUnit(TDurationSection::dsMinutes, precision);
  if (precision == vpSeconds) max += 59;
  return max;
}

// Zero digits give 0, which is why ParseTypedDuration then refuses any day above 0.
int64_t MaxDurationDays(int day_digits) {
  int64_t value = 1;
  for (int i = 0; i < day_digits; ++i) value *= 10;
  return value - 1;
}

// Gives 4 at seconds precision: four digits reach 863999999, while five would pass 2147483647.
int MaxDayDigits(TcxDurationEditValuePrecision precision) {
  int digits = 0;
  while (GetMaxDuration(digits + 1, precision) <= std::numeric_limits<int32_t>::max()) ++digits;
  return digits;
}

// The blank before a section counts as part of it. In "000d 00h 00m 00s", carets 0 to 3 are days,
// 4 to 7 hours, 8 to 11 minutes and the rest seconds.
TDurationSection SectionAtCaret(int caret, int day_digits,
                                TcxDurationEditValuePrecision precision) {
  int d = day_digits;
  // Stands for an end no real caret reaches: at hours precision, positions after the hours thus
  // fall into minutes.
  constexpr int kLacking = 65000;
  int days_end = d > 0 ? d + 1 : 0;
  int hours_end = d > 0 ? d + 5 : 3;
  int minutes_end = precision == vpHours ? kLacking : (d > 0 ? d + 9 : 7);
  int seconds_end = precision == vpSeconds ? (d > 0 ? d + 13 : 11) : kLacking;
  if (caret < days_end) return TDurationSection::dsDays;
  if (caret < hours_end) return TDurationSection::dsHours;
  if (caret < minutes_end) return TDurationSection::dsMinutes;
  if (caret < seconds_end) return TDurationSection::dsSeconds;
  return TDurationSection::dsSeconds;
}

// Skips the letter and blank of the section before: with 3 day digits the starts are 0, 5, 9 and
// 13; without days, hours start at 0, minutes at 4 and seconds at 8.
int SectionStart(TDurationSection section, int day_digits) {
  int d = day_digits;
  switch (section) {
    case TDurationSection::dsDays:
      return 0;
    case TDurationSection::dsHours:
      return d > 0 ? d + 2 : 0;
    case TDurationSection::dsMinutes:
      return d > 0 ? d + 6 : 4;
    case TDurationSection::dsSeconds:
      break;
  }
  return d > 0 ? d + 10 : 8;
}

int SectionLength(TDurationSection section, int day_digits) {
  return section == TDurationSection::dsDays ? day_digits : 2;
}

}  // namespace framework::grid
