#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/locale.h"

namespace framework::packages {

// The API object's in-memory log: newest line first, at most 300 lines, each the first 240
// characters of its text, a blank and the local date and time.
class ApiLog {
 public:
  static constexpr size_t kMaxLines = 300;
  static constexpr size_t kMaxTextChars = 240;

  ApiLog(platform::Clock& clock, platform::Locale& locale) : clock_(clock), locale_(locale) {}

  // Writes nothing after FreeLog, nor a verbose line while verbose logging is off.
  void Log(std::string_view text, bool verbose);
  void SetVerboseLog(bool value) { verbose_log_ = value; }
  bool VerboseLog() const { return verbose_log_; }
  // The lines, newest first; nullptr after FreeLog.
  const std::deque<std::string>* GetLog() const { return lines_ ? &*lines_ : nullptr; }
  void FreeLog() { lines_.reset(); }

 private:
  platform::Clock& clock_;
  platform::Locale& locale_;
  std::optional<std::deque<std::string>> lines_{std::in_place};
  bool verbose_log_ = false;
};

}  // namespace framework::packages
