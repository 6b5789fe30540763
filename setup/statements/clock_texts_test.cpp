#include "setup/run/clock_texts.h"

#include <gtest/gtest.h>

#include <vector>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using ClockTextsTest = ScriptTest;

// Before each statement the clock moves to the next time of the table; DATE and TIME follow it,
// formatted only when the day or the second changed.
TEST_F(ClockTextsTest, TextsFollowTheClockAndAreFormattedWhenTheyChange) {
  struct Step {
    platform::LocalTime now;
    const char* date;
    const char* time;
    int formats;  // ShortDate and LongTime calls since the statement before
  };
  const Step steps[] = {
      {{2026, 12, 12, 14, 30, 5, 0}, "12/12/2026", "14:30:05", 0},
      {{2026, 12, 12, 14, 30, 5, 900}, "12/12/2026", "14:30:05", 0},
      {{2026, 12, 12, 14, 30, 6, 0}, "12/12/2026", "14:30:06", 1},
      {{2026, 12, 13, 14, 30, 6, 0}, "12/13/2026", "14:30:06", 2},
      {{2027, 12, 13, 14, 30, 6, 0}, "12/13/2027", "14:30:06", 2},
  };
  Load({"Set Variable|A|1", "Set Variable|A|2", "Set Variable|A|3", "Set Variable|A|4",
        "Set Variable|A|5"});
  size_t step = 0;
  fake.clock.now = steps[0].now;
  // The callback runs after the round's refresh: it checks the step and sets the next one.
  Run([&](int) {
    const Step& s = steps[step];
    SCOPED_TRACE(step);
    EXPECT_EQ(Var("DATE"), s.date);
    EXPECT_EQ(Var("TIME"), s.time);
    if (step > 0) {
      EXPECT_EQ(fake.locale.date_time_formats, s.formats);
    }
    fake.locale.date_time_formats = 0;
    if (++step < std::size(steps)) fake.clock.now = steps[step].now;
    return true;
  });
  EXPECT_EQ(step, std::size(steps));
}

}  // namespace
}  // namespace qex
