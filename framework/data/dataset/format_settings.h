#pragma once

#include <string>

namespace framework::data {

// The locale formats that give values their text form (numbers, dates, times, Booleans).
// The defaults are those of a Polish Windows: 1234,5; 2024-03-01; 13:05:00.
struct FormatSettings {
  enum class DateOrder { kYearMonthDay, kDayMonthYear, kMonthDayYear };
  char decimal_separator = ',';
  char date_separator = '-';
  char time_separator = ':';
  DateOrder date_order = DateOrder::kYearMonthDay;
  std::string true_text = "True";
  std::string false_text = "False";
};

}  // namespace framework::data
