#include "setup/run/clock_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/context/run_context.h"
#include "setup/run/executor.h"
#include "setup/run/testing/fake_script_host.h"
#include "setup/script/script_reader.h"
#include "setup/script/statement_catalogue.h"
#include "setup/variables/variables.h"
#include "tools/packer/setup_source.h"

namespace qex {
namespace {

// Runs scripts of statements that the (empty) catalogue does not know, which do nothing: the
// texts are refreshed before each statement all the same.
class ClockTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.file_system.folders.insert("C:\\media");
    ctx.ExeFolder = "C:\\media\\";
  }

  void Load(int statements) {
    std::string source =
        "[product]\ntitle = Demo\ncode = {11111111-2222-3333-4444-555555555555}\n"
        "package code = {AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\n\n[statements]\n";
    for (int i = 0; i < statements; ++i) source += "Step\n";
    ctx.Script = ReadCompiledScript(packer::PackSetupSource(source, "C:\\src\\demo.qsp"));
  }

  RunEnd Run(const StatementCallback& callback) {
    return ExecuteScript(ctx, host, no_statements, "C:\\Temp\\qex1\\setup.msi", callback);
  }

  std::string Var(const std::string& name) { return GetVariable(ctx.VariableStore, name); }

  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  FakeScriptHost host;
  const StatementCatalogue no_statements{};
};

// Before each statement the clock moves to the next time of the table and the tick count on by
// the milliseconds given; DATE and TIME follow the clock, which is read when the second it
// showed may have passed, and are formatted only when the day or the second changed.
TEST_F(ClockTextsTest, TextsFollowTheClockAndAreFormattedWhenTheyChange) {
  struct Step {
    platform::LocalTime now;
    uint32_t ticks;  // since the statement before
    const char* date;
    const char* time;
    int formats;  // ShortDate and LongTime calls since the statement before
  };
  const Step steps[] = {
      {{2026, 12, 12, 14, 30, 5, 0}, 0, "12/12/2026", "14:30:05", 0},
      {{2026, 12, 12, 14, 30, 5, 900}, 900, "12/12/2026", "14:30:05", 0},
      {{2026, 12, 12, 14, 30, 6, 0}, 100, "12/12/2026", "14:30:06", 1},
      {{2026, 12, 13, 14, 30, 6, 0}, 86400000, "12/13/2026", "14:30:06", 2},
      {{2027, 12, 13, 14, 30, 6, 0}, 86400000, "12/13/2027", "14:30:06", 2},
      // Too soon for a new second by the ticks: the clock is not read.
      {{2027, 12, 13, 14, 30, 7, 0}, 900, "12/13/2027", "14:30:06", 0},
      {{2027, 12, 13, 14, 30, 7, 0}, 60, "12/13/2027", "14:30:07", 1},
  };
  Load(static_cast<int>(std::size(steps)));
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
    if (++step < std::size(steps)) {
      fake.clock.now = steps[step].now;
      fake.clock.tick += steps[step].ticks;
    }
    return true;
  });
  EXPECT_EQ(step, std::size(steps));
}

}  // namespace
}  // namespace qex
