/*
 * Converts day serials to text and back, both guided by the locale's date and time pictures.
 * ParsePicture is the common base: it cuts a picture into runs of pattern letters and literal
 * text, which DateText and TimeText follow to write and ReadDate follows to read. Reading a time
 * takes only the separator from the picture, so hours, minutes and seconds must come in that
 * order. The floor of a serial goes through the civil calendar functions, while its fraction is
 * handled in whole seconds.
 */
#include "framework/data/dataset/date_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace framework::data {
namespace {

// Days from 1970-01-01 to the civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t year, int month, int day) {
  // The year is counted from March, so January and February belong to the year before and the leap
  // day comes last, where it shifts no other month.
  year -= month <= 2;
  // Integer division rounds toward zero; taking off 399 first makes negative years round down, so
  // year_of_era stays within 0 to 399.
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t year_of_era = year - era * 400;
  // With March as month 0, (153 * m + 2) / 5 gives the days before month m: 0, 31, 61, 92 and so
  // on.
  int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // 1970-01-01 arrives here as era 4, year_of_era 369 and day_of_year 306, so 584388 + 135080 -
  // 719468 gives 0.
  return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  days += 719468;
  int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  int64_t day_of_era = days - era * 146097;
  // The corrections take out the leap days already passed. Without them day 1460, the leap day
  // closing the fourth year, would give 1460 / 365 = 4 instead of 3.
  int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Inverts the month formula of DaysFromCivil, again with March as 0: day_of_year 306 gives 1532
  // / 153 = 10, which becomes January below.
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

// One element of a picture: a run of one pattern letter, or literal text.
struct PictureItem {
  char letter = 0;  // 0: literal text
  int count = 0;
  std::string text;
};

constexpr std::string_view kDateLetters = "dMyg";
constexpr std::string_view kTimeLetters = "hHmst";

// Letters not in the given set count as literal text, so one picture splits differently for dates
// and for times. With the date letters, "d' de 'MM" gives d with count 1, the text " de " and M
// with count 2.
std::vector<PictureItem> ParsePicture(std::string_view picture, std::string_view letters) {
  std::vector<PictureItem> items;
  auto add_literal = [&items](char c) {
    if (items.empty() || items.back().letter != 0) items.emplace_back();
    items.back().text += c;
  };
  size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    if (c == '\'') {
      // Quoted text; two quotes inside stand for one.
      for (++i; i < picture.size(); ++i) {
        if (picture[i] != '\'') {
          add_literal(picture[i]);
        } else if (i + 1 < picture.size() && picture[i + 1] == '\'') {
          add_literal('\'');
          ++i;
        } else {
          break;
        }
      }
      // Steps over the closing quote. If the quote is never closed, the rest of the picture has
      // become literal text and the outer loop ends.
      ++i;
    } else if (letters.find(c) != std::string_view::npos) {
      size_t end = i;
      while (end < picture.size() && picture[end] == c) ++end;
      items.push_back({c, static_cast<int>(end - i), {}});
      i = end;
    } else {
      add_literal(c);
      ++i;
    }
  }
  return items;
}

std::string Number(int value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
  return buffer;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads up to four digits at `at`; nullopt when there is none.
std::optional<int> ReadNumber(std::string_view text, size_t& at) {
  const size_t start = at;
  int value = 0;
  // Four digits keep the value at 9999 or below, so it cannot overflow; further digits are left
  // for the caller.
  while (at < text.size() && IsDigit(text[at]) && at - start < 4) {
    value = value * 10 + (text[at++] - '0');
  }
  if (at == start) return std::nullopt;
  return value;
}

// A date written in the short date picture at the start of a text.
struct DateRead {
  double days;
  size_t length;  // of its text
};

std::optional<DateRead> ReadDate(std::string_view text, const FormatSettings& format) {
  int year = -1, month = -1, day = -1;
  // The digits typed are counted, not the value judged: 24 becomes 2024, but 0024 stays year 24.
  size_t year_digits = 0;
  size_t at = 0;
  for (const PictureItem& item : ParsePicture(format.short_date_format, kDateLetters)) {
    if (item.letter == 0) {
      if (text.substr(at, item.text.size()) != item.text) return std::nullopt;
      at += item.text.size();
      continue;
    }
    if (item.letter == 'g') continue;
    const size_t start = at;
    const std::optional<int> value = ReadNumber(text, at);
    if (!value) return std::nullopt;
    if (item.letter == 'd') day = *value;
    if (item.letter == 'M') month = *value;
    if (item.letter == 'y') {
      year = *value;
      year_digits = at - start;
    }
  }
  if (year < 0 || month < 0 || day < 0) return std::nullopt;
  // A year typed with two digits: 00 to 49 in this century, 50 to 99 in the last.
  if (year_digits <= 2) year += year < 50 ? 2000 : 1900;
  if (!ValidDate(year, month, day)) return std::nullopt;
  return DateRead{static_cast<double>(DaysFromCivil(year, month, day) + kEpochOffset), at};
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The separator between the hours and the minutes of the long time picture.
std::string TimeSeparator(const FormatSettings& format) {
  const std::vector<PictureItem> items = ParsePicture(format.long_time_format, kTimeLetters);
  for (size_t i = 0; i + 1 < items.size(); ++i) {
    if ((items[i].letter == 'h' || items[i].letter == 'H') && items[i + 1].letter == 0) {
      return std::string(Trimmed(items[i + 1].text));
    }
  }
  return ":";
}

// A time: hours, minutes and perhaps seconds, with or without a designator before or after.
std::optional<double> ReadTime(std::string_view text, const FormatSettings& format) {
  text = Trimmed(text);
  int half = 0;  // 1 before noon, 2 after
  // The locale's designators are tried before AM and PM, and the first match ends the search, so
  // at most one is removed. Empty ones are skipped because they would match every text.
  const std::pair<std::string_view, int> designators[] = {
      {format.time_am_string, 1}, {format.time_pm_string, 2}, {"AM", 1}, {"PM", 2}};
  for (const auto& [designator, which] : designators) {
    if (designator.empty() || designator.size() > text.size()) continue;
    if (SameLetters(text.substr(text.size() - designator.size()), designator)) {
      text = Trimmed(text.substr(0, text.size() - designator.size()));
    } else if (SameLetters(text.substr(0, designator.size()), designator)) {
      text = Trimmed(text.substr(designator.size()));
    } else {
      continue;
    }
    half = which;
    break;
  }
  const std::string separator = TimeSeparator(format);
  // An empty separator would match anywhere and split 12345 after its fourth digit into 1234 and
  // 5.
  if (separator.empty()) return std::nullopt;
  std::vector<int> numbers;
  size_t at = 0;
  while (true) {
    const std::optional<int> value = ReadNumber(text, at);
    if (!value) return std::nullopt;
    numbers.push_back(*value);
    if (at == text.size()) break;
    if (text.substr(at, separator.size()) != separator) return std::nullopt;
    at += separator.size();
  }
  if (numbers.size() < 2 || numbers.size() > 3) return std::nullopt;
  int hour = numbers[0];
  const int minute = numbers[1];
  const int second = numbers.size() == 3 ? numbers[2] : 0;
  if (half != 0) {
    if (hour < 1 || hour > 12) return std::nullopt;
    // 12 counts as 0 within its half: 12 AM gives 0, 12 PM gives 12 and 1 PM gives 13.
    hour = hour % 12 + (half == 2 ? 12 : 0);
  }
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return (hour * 3600 + minute * 60 + second) / 86400.0;
}

}  // namespace

// The parts are not checked, so the caller must pass a real date and time. The fraction counts
// forward from midnight even before 1899-12-30: 1899-12-29 06:00 is -1 + 0.25 = -0.75, and floor
// in DateText leads back to the same day.
double EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
  return static_cast<double>(DaysFromCivil(year, month, day) + kEpochOffset) +
         (hour * 3600 + minute * 60 + second) / 86400.0;
}

std::string DateText(double days, const FormatSettings& format) {
  int year = 0, month = 0, day = 0;
  CivilFromDays(static_cast<int64_t>(std::floor(days)) - kEpochOffset, year, month, day);
  std::string text;
  for (const PictureItem& item : ParsePicture(format.short_date_format, kDateLetters)) {
    switch (item.letter) {
      case 0:
        text += item.text;
        break;
      case 'd':
        text += Number(day, item.count >= 2 ? 2 : 1);
        break;
      case 'M':
        text += Number(month, item.count >= 2 ? 2 : 1);
        break;
      case 'y':
        text += Number(year, 4);
        break;
      default:  // the era: none is written
        break;
    }
  }
  return text;
}

std::string TimeText(double days, const FormatSettings& format) {
  // Rounding keeps a fraction stored slightly too low from showing one second less. The remainder
  // keeps the hour at 23 or below.
  const auto seconds = static_cast<int>(std::llround((days - std::floor(days)) * 86400.0) % 86400);
  const int hour = seconds / 3600;
  std::string text;
  for (const PictureItem& item : ParsePicture(format.long_time_format, kTimeLetters)) {
    const int digits = item.count >= 2 ? 2 : 1;
    switch (item.letter) {
      case 0:
        text += item.text;
        break;
      case 'h':
        text += Number(hour % 12 == 0 ? 12 : hour % 12, digits);
        break;
      case 'H':
        text += Number(hour, digits);
        break;
      case 'm':
        text += Number(seconds / 60 % 60, digits);
        break;
      case 's':
        text += Number(seconds % 60, digits);
        break;
      case 't':
        // The whole designator for t too: its first letter alone would not read back.
        text += hour < 12 ? format.time_am_string : format.time_pm_string;
        break;
    }
  }
  return text;
}

std::string DateTimeText(double days, const FormatSettings& format) {
  std::string text = DateText(days, format);
  // Rounds as TimeText does, so a fraction of less than half a second adds no 00:00:00 to the
  // date.
  if (std::llround((days - std::floor(days)) * 86400.0) % 86400 != 0) {
    text += ' ' + TimeText(days, format);
  }
  return text;
}

std::optional<double> ParseDateTimeText(const std::string& text, const FormatSettings& format) {
  // The date is tried first, and only a text that does not start with one is read as a time. Once
  // a date is found, the rest must be empty or a blank and a valid time, or the whole text is
  // refused.
  const std::optional<DateRead> date = ReadDate(text, format);
  if (!date) return ReadTime(text, format);
  if (date->length == text.size()) return date->days;
  if (text[date->length] != ' ') return std::nullopt;
  const std::optional<double> time = ReadTime(std::string_view(text).substr(date->length), format);
  if (!time) return std::nullopt;
  return date->days + *time;
}

std::optional<double> ParseTimeText(const std::string& text, const FormatSettings& format) {
  return ReadTime(text, format);
}

bool IsNumericDatePicture(std::string_view picture) {
  int days = 0, months = 0, years = 0;
  for (const PictureItem& item : ParsePicture(picture, kDateLetters)) {
    // Refuses three or more d or M, as in d MMMM yyyy. The run of y may have any length, since
    // DateText writes four digits for it anyway.
    if (item.letter == 'g' || (item.letter != 0 && item.letter != 'y' && item.count > 2)) {
      return false;
    }
    days += item.letter == 'd';
    months += item.letter == 'M';
    years += item.letter == 'y';
    // ReadNumber could not tell a literal digit from those of a number beside it.
    if (item.letter == 0 && std::any_of(item.text.begin(), item.text.end(), IsDigit)) return false;
  }
  return days == 1 && months == 1 && years == 1;
}

bool IsNumericTimePicture(std::string_view picture) {
  int hours = 0, minutes = 0, seconds = 0;
  for (const PictureItem& item : ParsePicture(picture, kTimeLetters)) {
    if (item.letter != 0 && item.letter != 't' && item.count > 2) return false;
    // h and H share one count. HH:mm fails for want of seconds, which its texts would lose.
    hours += item.letter == 'h' || item.letter == 'H';
    minutes += item.letter == 'm';
    seconds += item.letter == 's';
    if (item.letter == 0 && std::any_of(item.text.begin(), item.text.end(), IsDigit)) return false;
  }
  return hours == 1 && minutes == 1 && seconds == 1;
}

}  // namespace framework::data
