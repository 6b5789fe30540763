/*
 * Writes a date and time in the locale's formats and splits a file time into calendar fields by
 * integer arithmetic alone. FileTimeToLocalTime cuts the count into whole days and a rest, and
 * CivilDate turns the days, moved to the 1970 epoch, into a date.
 */
#include "setup/text/date_time_text.h"

namespace qex {
namespace {

constexpr uint64_t kFileTimeUnitsPerSecond = 10'000'000;
constexpr int64_t kDaysFrom1601To1970 = 134774;

// The calendar date of a day counted from 1970-01-01 (proleptic Gregorian calendar).
void CivilDate(int64_t days, int& year, int& month, int& day) {
  days += 719468;  // days from 0000-03-01 to 1970-01-01
  // An era is 400 years, 146097 days. Subtracting 146096 first makes the division round down for
  // negative days, so day -1 falls in era -1.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Years start in March here, which puts the leap day last. Day 30 gives 152 / 153 = 0, March;
  // day 31 gives 157 / 153 = 1, April.
  const int64_t month_index = (5 * day_of_year + 2) / 153;  // 0 = March
  day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

std::string DateTimeToText(platform::Locale& locale, const platform::LocalTime& time) {
  std::string text = locale.ShortDate(time);
  if (time.hour != 0 || time.minute != 0 || time.second != 0 || time.millisecond != 0) {
    text += ' ';
    text += locale.LongTime(time);
  }
  return text;
}

platform::LocalTime FileTimeToLocalTime(uint64_t file_time) {
  const uint64_t seconds = file_time / kFileTimeUnitsPerSecond;
  platform::LocalTime time;
  CivilDate(static_cast<int64_t>(seconds / 86400) - kDaysFrom1601To1970, time.year, time.month,
            time.day);
  const uint64_t second_of_day = seconds % 86400;
  time.hour = static_cast<int>(second_of_day / 3600);
  time.minute = static_cast<int>(second_of_day / 60 % 60);
  time.second = static_cast<int>(second_of_day % 60);
  time.millisecond = static_cast<int>(file_time % kFileTimeUnitsPerSecond / 10'000);
  return time;
}

}  // namespace qex
