/*
 * Refreshes DATE and TIME through cached stages: the tick count decides whether the clock is read,
 * and the reading decides which text is formatted and stored again.
 */
#include "setup/run/clock_texts.h"

#include "setup/variables/variables.h"

namespace qex {
namespace {

bool SameDay(const platform::LocalTime& a, const platform::LocalTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool SameSecond(const platform::LocalTime& a, const platform::LocalTime& b) {
  return SameDay(a, b) && a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

// The tick count moves in steps (some 16 ms on Windows): a reading this far before the end of
// its second is taken again.
constexpr int64_t kTickSlack = 50;

}  // namespace

int ClockTexts::Refresh(RunContext& ctx, bool set_all) {
  platform::Clock& clock = *ctx.seams.clock;
  const uint32_t tick = clock.TickCount();
  // Unsigned subtraction keeps the elapsed time right when the tick count wraps. A reading at 900
  // ms is taken again after 1000 - 900 - 50 = 50 ticks; from 950 ms on, every call reads the
  // clock.
  if (!read_ || int64_t{static_cast<uint32_t>(tick - read_tick_)} >=
                    1000 - int64_t{read_->millisecond} - kTickSlack) {
    read_ = clock.LocalNow();
    read_tick_ = tick;
  }
  const platform::LocalTime now = *read_;
  bool set_date = set_all;
  bool set_time = set_all;
  if (!date_of_ || !SameDay(*date_of_, now)) {
    date_ = ctx.seams.locale->ShortDate(now);
    date_of_ = now;
    set_date = true;
  }
  if (!time_of_ || !SameSecond(*time_of_, now)) {
    time_ = ctx.seams.locale->LongTime(now);
    time_of_ = now;
    set_time = true;
  }
  if (set_date) SetVariable(ctx, "DATE", date_, kInitializationSource);
  if (set_time) SetVariable(ctx, "TIME", time_, kInitializationSource);
  // The statement loop adds this to its own writes to detect writes by others.
  return int{set_date} + int{set_time};
}

}  // namespace qex
