#pragma once

#include <optional>
#include <string>

#include "framework/data/dataset/format_settings.h"

namespace framework::data {

// Dates are days since 1899-12-30 with the time of day as the fraction.
double EncodeDateTime(int year, int month, int day, int hour, int minute, int second);
std::string DateText(double days, const FormatSettings& format);
std::string TimeText(double days, const FormatSettings& format);
// The date, followed by the time when the time of day is not midnight.
std::string DateTimeText(double days, const FormatSettings& format);
// Reads a date, a time, or a date followed by a time; nullopt when the text is neither.
std::optional<double> ParseDateTimeText(const std::string& text, const FormatSettings& format);

}  // namespace framework::data
