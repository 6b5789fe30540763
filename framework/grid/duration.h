#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/grid/grid_types.h"

// Durations: an integer amount of seconds, minutes or hours, shown and typed as days, hours,
// minutes and seconds in a fixed mask such as "000d 00h 00m 00s".
namespace framework::grid {

enum class TDurationSection { dsDays, dsHours, dsMinutes, dsSeconds };

// The text of `value` (units of `precision`) with `day_digits` day digits (0: no day part,
// whole days are dropped). Longer day numbers are kept whole.
std::string FormatDuration(int64_t value, int day_digits, TcxDurationEditValuePrecision precision);

// Reads a text split at blanks into sections (days, hours, minutes, seconds as the precision
// has them); missing leading sections read as 0, surplus ones at the end are dropped. Each
// section is the number its digits form (other characters skipped), taken modulo 65536; a
// section without digits makes the whole value 0.
int ParseDuration(std::string_view text, TcxDurationEditValuePrecision precision);

// The same reading of a text the user typed, refused instead of wrapped: more days than
// `day_digits` allow (with 0 day digits, any day), an hour, minute or second section past 16
// bits, or a total past 32 bits gives a message instead of a value.
struct TTypedDuration {
  std::optional<int32_t> value;
  std::string error;  // the message when refused
};
TTypedDuration ParseTypedDuration(std::string_view text, int day_digits,
                                  TcxDurationEditValuePrecision precision);

// The mask of the edit: "000d 00h 00m 00s" for 3 day digits at seconds precision.
std::string DurationEditMask(int day_digits, TcxDurationEditValuePrecision precision);

// The largest duration the mask can show: (10^d - 1) days 23:59:59 in units of the precision.
int64_t GetMaxDuration(int day_digits, TcxDurationEditValuePrecision precision);

// The largest day number `day_digits` digits hold: 10^d - 1.
int64_t MaxDurationDays(int day_digits);

// The largest day digit count whose maximum still fits a signed 32-bit value.
int MaxDayDigits(TcxDurationEditValuePrecision precision);

// Units of the precision in one day, hour, minute, second; 0 for a part the precision lacks.
int64_t DurationUnit(TDurationSection section, TcxDurationEditValuePrecision precision);

// The section whose part of the text holds the 0-based caret position. Positions after the
// last section the precision has fall into the next one (whose unit is then 0); positions past
// the seconds belong to the seconds.
TDurationSection SectionAtCaret(int caret, int day_digits, TcxDurationEditValuePrecision precision);
// The 0-based first character of a section and its length (d for days, 2 for the others).
int SectionStart(TDurationSection section, int day_digits);
int SectionLength(TDurationSection section, int day_digits);

}  // namespace framework::grid
