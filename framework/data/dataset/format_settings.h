#pragma once

#include <string>

namespace framework::data {

// The locale formats that give values their text form (numbers, dates, times, Booleans).
//
// Dates and times follow Windows pictures: d and dd the day, M and MM the month, y to yyyy the
// year (always written with four digits, so no stored date loses its century); h and hh the
// hour of 12, H and HH the hour of 24, m and mm the minutes, s and ss the seconds, t and tt the
// whole morning or afternoon designator; text in single quotes and every other character stand
// as they are.
//
// The defaults are the fixed formats of earlier builds (those of a Polish Windows): 1234,5;
// 2024-03-01; 13:05:00. Documents those builds wrote read back in them whatever the locale.
struct FormatSettings {
  char decimal_separator = ',';
  std::string short_date_format = "yyyy-MM-dd";
  std::string long_time_format = "HH:mm:ss";
  std::string time_am_string = "AM";
  std::string time_pm_string = "PM";
  std::string true_text = "True";
  std::string false_text = "False";
};

}  // namespace framework::data
