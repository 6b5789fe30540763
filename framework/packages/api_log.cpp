#include "framework/packages/api_log.h"

#include "framework/packages/utf8_columns.h"

namespace framework::packages {

void ApiLog::Log(std::string_view text, bool verbose) {
  if (!lines_ || (verbose && !verbose_log_)) return;
  // The platform's default date-time text: the short date and the long time.
  const platform::LocalTime now = clock_.LocalNow();
  lines_->push_front(FirstChars(text, kMaxTextChars) + " " + locale_.ShortDate(now) + " " +
                     locale_.LongTime(now));
  while (lines_->size() > kMaxLines) lines_->pop_back();
}

}  // namespace framework::packages
