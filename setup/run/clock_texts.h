#pragma once

#include <optional>
#include <string>

#include "platform/clock.h"
#include "setup/context/run_context.h"

namespace qex {

// DATE and TIME as the statement loop sets them before every statement. The clock is read each
// time; the texts are formatted again only when the day or the second they show has passed.
class ClockTexts {
 public:
  void Refresh(RunContext& ctx);

 private:
  std::optional<platform::LocalTime> date_of_;
  std::optional<platform::LocalTime> time_of_;
  std::string date_;
  std::string time_;
};

}  // namespace qex
