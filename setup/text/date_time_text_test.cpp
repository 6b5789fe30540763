/*
 * Checks against a fake locale that the time is dropped only when all four time fields are zero.
 */
#include "setup/text/date_time_text.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_locale.h"

namespace qex {
namespace {

TEST(DateTimeTextTest, TimeLeftOutOnlyAtExactMidnight) {
  platform::FakeLocale locale;
  struct Case {
    platform::LocalTime time;
    const char* text;
  };
  // One millisecond past midnight still brings in the time, although the text then reads 0:00:00.
  const Case cases[] = {
      {{2026, 12, 12, 14, 30, 5, 0}, "12/12/2026 14:30:05"},
      {{2026, 1, 2, 0, 0, 0, 0}, "1/2/2026"},
      {{2026, 1, 2, 0, 0, 0, 1}, "1/2/2026 0:00:00"},
      {{2026, 1, 2, 0, 0, 1, 0}, "1/2/2026 0:00:01"},
      {{2026, 1, 2, 12, 0, 0, 0}, "1/2/2026 12:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateTimeToText(locale, c.time), c.text);
}

}  // namespace
}  // namespace qex
