#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/locale.h"

namespace qex {

// A date and time as the engine shows it: the user's short date, a blank and the long time; the
// time is left out at exactly midnight.
std::string DateTimeToText(platform::Locale& locale, const platform::LocalTime& time);

// A file time (100 ns units since 1601) as calendar date and time of day, without converting
// between time zones.
platform::LocalTime FileTimeToLocalTime(uint64_t file_time);

}  // namespace qex
