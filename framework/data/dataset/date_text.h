#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/data/dataset/format_settings.h"

namespace framework::data {

// Dates are days since 1899-12-30 with the time of day as the fraction.
double EncodeDateTime(int year, int month, int day, int hour, int minute, int second);
// The date in the short date picture, the time in the long time picture.
std::string DateText(double days, const FormatSettings& format);
std::string TimeText(double days, const FormatSettings& format);
// The date, followed by a blank and the time when the time of day is not midnight.
std::string DateTimeText(double days, const FormatSettings& format);
// Reads a date, a time, or a date followed by a blank and a time; nullopt when the text is
// neither. A date reads in the order and with the separators of its picture (a year of one or
// two digits as 2000 to 2049 or 1950 to 1999); a time as hours, minutes and perhaps seconds
// with the picture's separator and perhaps a designator (the locale's or AM and PM, any case)
// before or after.
std::optional<double> ParseDateTimeText(const std::string& text, const FormatSettings& format);
// Reads a time alone ("13.05.00" is a time here where dates and times share their separator).
std::optional<double> ParseTimeText(const std::string& text, const FormatSettings& format);

// Whether a short date picture holds the day, the month and the year once each as numbers, and
// a long time picture the hours, the minutes and the seconds, with no other numbers: pictures
// whose texts read back whole.
bool IsNumericDatePicture(std::string_view picture);
bool IsNumericTimePicture(std::string_view picture);

}  // namespace framework::data
