#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "setup/context/run_context.h"

namespace qex {

// DATE and TIME as the statement loop sets them before every statement. The clock is read when
// the second it last showed may have passed (by the tick count, which costs far less to read);
// the texts are formatted again only when the day or the second they show has passed.
class ClockTexts {
 public:
  // Sets each variable whose text changed, or both when `set_all` (the store was written since
  // they were last set). Returns how many it set.
  int Refresh(RunContext& ctx, bool set_all);

 private:
  std::optional<platform::LocalTime> date_of_;
  std::optional<platform::LocalTime> time_of_;
  std::string date_;
  std::string time_;
  // The clock's last reading, and the tick count just before it.
  std::optional<platform::LocalTime> read_;
  uint32_t read_tick_ = 0;
};

}  // namespace qex
