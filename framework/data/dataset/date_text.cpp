#include "framework/data/dataset/date_text.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace framework::data {
namespace {

// Days from 1970-01-01 to the civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2;
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t year_of_era = year - era * 400;
  int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  days += 719468;
  int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  int64_t day_of_era = days - era * 146097;
  int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  int64_t mp = (5 * day_of_year + 2) / 153;
  day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(year_of_era + era * 400 + (month <= 2));
}

constexpr int64_t kEpochOffset = 25569;  // 1970-01-01 counted from 1899-12-30

bool ValidDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (day > kDays[month - 1]) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month != 2 || day <= 28 || leap;
}

// Splits "12-03-2024" at the separator into numbers; nullopt on anything else.
std::optional<std::vector<int>> Numbers(const std::string& text, char separator) {
  std::vector<int> numbers;
  int value = 0;
  int digits = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (++digits > 4) return std::nullopt;
      value = value * 10 + (c - '0');
    } else if (c == separator && digits > 0) {
      numbers.push_back(value);
      value = 0;
      digits = 0;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  numbers.push_back(value);
  return numbers;
}

std::optional<double> ParseDate(const std::string& text, const FormatSettings& format) {
  auto numbers = Numbers(text, format.date_separator);
  if (!numbers || numbers->size() != 3) return std::nullopt;
  auto& n = *numbers;
  int year = n[0], month = n[1], day = n[2];
  if (format.date_order == FormatSettings::DateOrder::kDayMonthYear) {
    day = n[0], month = n[1], year = n[2];
  } else if (format.date_order == FormatSettings::DateOrder::kMonthDayYear) {
    month = n[0], day = n[1], year = n[2];
  }
  if (!ValidDate(year, month, day)) return std::nullopt;
  return static_cast<double>(DaysFromCivil(year, month, day) + kEpochOffset);
}

std::optional<double> ParseTime(const std::string& text, const FormatSettings& format) {
  auto numbers = Numbers(text, format.time_separator);
  if (!numbers || numbers->size() < 2 || numbers->size() > 3) return std::nullopt;
  auto& n = *numbers;
  int seconds = n.size() == 3 ? n[2] : 0;
  if (n[0] > 23 || n[1] > 59 || seconds > 59) return std::nullopt;
  return (n[0] * 3600 + n[1] * 60 + seconds) / 86400.0;
}

}  // namespace

double EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
  return static_cast<double>(DaysFromCivil(year, month, day) + kEpochOffset) +
         (hour * 3600 + minute * 60 + second) / 86400.0;
}

std::string DateText(double days, const FormatSettings& format) {
  int year = 0, month = 0, day = 0;
  CivilFromDays(static_cast<int64_t>(std::floor(days)) - kEpochOffset, year, month, day);
  char buffer[32];
  char s = format.date_separator;
  switch (format.date_order) {
    case FormatSettings::DateOrder::kYearMonthDay:
      std::snprintf(buffer, sizeof buffer, "%04d%c%02d%c%02d", year, s, month, s, day);
      break;
    case FormatSettings::DateOrder::kDayMonthYear:
      std::snprintf(buffer, sizeof buffer, "%02d%c%02d%c%04d", day, s, month, s, year);
      break;
    case FormatSettings::DateOrder::kMonthDayYear:
      std::snprintf(buffer, sizeof buffer, "%02d%c%02d%c%04d", month, s, day, s, year);
      break;
  }
  return buffer;
}

std::string TimeText(double days, const FormatSettings& format) {
  auto seconds = static_cast<int64_t>(std::llround((days - std::floor(days)) * 86400.0)) % 86400;
  char buffer[16];
  char s = format.time_separator;
  std::snprintf(buffer, sizeof buffer, "%02d%c%02d%c%02d", static_cast<int>(seconds / 3600), s,
                static_cast<int>(seconds / 60 % 60), s, static_cast<int>(seconds % 60));
  return buffer;
}

std::string DateTimeText(double days, const FormatSettings& format) {
  std::string text = DateText(days, format);
  if (std::llround((days - std::floor(days)) * 86400.0) % 86400 != 0) {
    text += ' ' + TimeText(days, format);
  }
  return text;
}

std::optional<double> ParseDateTimeText(const std::string& text, const FormatSettings& format) {
  size_t space = text.find(' ');
  if (space == std::string::npos) {
    if (auto date = ParseDate(text, format)) return date;
    return ParseTime(text, format);
  }
  auto date = ParseDate(text.substr(0, space), format);
  auto time = ParseTime(text.substr(space + 1), format);
  if (!date || !time) return std::nullopt;
  return *date + *time;
}

}  // namespace framework::data
