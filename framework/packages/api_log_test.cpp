/*
 * Checks the API log against a fake clock and locale, so the stamp behind each text can be
 * computed instead of guessed. Each test logs through a fresh fixture and reads the lines back
 * with GetLog, where the newest is at the front. The cases cover order, the two size limits, the
 * verbose switch and the state after FreeLog.
 */
#include "framework/packages/api_log.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_locale.h"

namespace framework::packages {
namespace {

class ApiLogTest : public ::testing::Test {
 protected:
  // Reads the clock when the check runs, so it matches a logged line only if `clock_.now` has not
  // been changed since.
  std::string Stamp() {
    return " " + locale_.ShortDate(clock_.now) + " " + locale_.LongTime(clock_.now);
  }

  platform::FakeClock clock_;
  platform::FakeLocale locale_;
  ApiLog log_{clock_, locale_};
};

TEST_F(ApiLogTest, NewestLineFirstWithTimeStamp) {
  log_.Log("first", false);
  log_.Log("second", false);
  ASSERT_EQ(log_.GetLog()->size(), 2u);
  EXPECT_EQ(log_.GetLog()->at(0), "second" + Stamp());
  EXPECT_EQ(log_.GetLog()->at(1), "first" + Stamp());
}

TEST_F(ApiLogTest, HoldsThreeHundredLinesDroppingTheOldest) {
  for (int i = 0; i < 300; ++i) log_.Log("line " + std::to_string(i), false);
  log_.Log("newest", false);
  ASSERT_EQ(log_.GetLog()->size(), 300u);
  EXPECT_EQ(log_.GetLog()->front(), "newest" + Stamp());
  EXPECT_EQ(log_.GetLog()->back(), "line 1" + Stamp());
}

TEST_F(ApiLogTest, TextIsCutToTwoHundredFortyCharacters) {
  log_.Log(std::string(500, 'x'), false);
  EXPECT_EQ(log_.GetLog()->front(), std::string(240, 'x') + Stamp());
  // Characters, not bytes: a Polish letter is one of the 240.
  std::string polish;
  for (int i = 0; i < 250; ++i) polish += "ł";
  log_.Log(polish, false);
  // Each letter takes two bytes in UTF-8, so 240 characters are 480 bytes.
  EXPECT_EQ(log_.GetLog()->front(), polish.substr(0, 480) + Stamp());
}

TEST_F(ApiLogTest, VerboseLinesOnlyWhenSwitchedOn) {
  log_.Log("dropped", true);
  EXPECT_TRUE(log_.GetLog()->empty());
  log_.SetVerboseLog(true);
  log_.Log("kept", true);
  EXPECT_EQ(log_.GetLog()->front(), "kept" + Stamp());
}

TEST_F(ApiLogTest, NothingIsWrittenAfterFreeLog) {
  log_.Log("line", false);
  log_.FreeLog();
  EXPECT_EQ(log_.GetLog(), nullptr);
  log_.Log("after", false);
  // A second FreeLog must be harmless, and the Log before it must not bring the list back.
  log_.FreeLog();
  EXPECT_EQ(log_.GetLog(), nullptr);
}

}  // namespace
}  // namespace framework::packages
