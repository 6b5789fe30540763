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

}  // namespace

void ClockTexts::Refresh(RunContext& ctx) {
  const platform::LocalTime now = ctx.seams.clock->LocalNow();
  if (!date_of_ || !SameDay(*date_of_, now)) {
    date_ = ctx.seams.locale->ShortDate(now);
    date_of_ = now;
  }
  if (!time_of_ || !SameSecond(*time_of_, now)) {
    time_ = ctx.seams.locale->LongTime(now);
    time_of_ = now;
  }
  SetVariable(ctx, "DATE", date_, kInitializationSource);
  SetVariable(ctx, "TIME", time_, kInitializationSource);
}

}  // namespace qex
