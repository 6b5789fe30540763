#include "setup/text/date_time_text.h"

namespace qex {

std::string DateTimeToText(platform::Locale& locale, const platform::LocalTime& time) {
  std::string text = locale.ShortDate(time);
  if (time.hour != 0 || time.minute != 0 || time.second != 0 || time.millisecond != 0) {
    text += ' ';
    text += locale.LongTime(time);
  }
  return text;
}

}  // namespace qex
