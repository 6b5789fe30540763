#include "setup/native/actions/odbc_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/native/actions/testing/native_action_machine.h"
#include "setup/native/testing/native_test_run.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

TEST(DataSourceAttributesTest, LinesBecomeNulEndedItems) {
  EXPECT_EQ(DataSourceAttributes("Sales", ""), std::string("DSN=Sales\0\0", 11));
  EXPECT_EQ(DataSourceAttributes("Sales", "Server=db$newline$Port=1$NEWLINE$"),
            std::string("DSN=Sales\0Server=db\0Port=1\0\0", 28));
}

TEST(CreateDataSourceTest, CreatesTheDataSourceAndTheUndoRemovesIt) {
  struct Case {
    const char* name;
    const char* system;
    bool rollback;
  };
  for (const Case& c :
       {Case{"user, rollback", "FALSE", true}, Case{"user, uninstall", "0", false},
        Case{"system, rollback", "TRUE", true}, Case{"system, uninstall", "1", false}}) {
    SCOPED_TRACE(c.name);
    NativeActionMachine m;
    platform::FakePlatform& pc = m.fake;
    pc.odbc.drivers = {"Qex Driver"};
    pc.odbc.data_sources[{false, "Other"}] = {"Qex Driver", "the user's"};
    const auto before = pc.odbc.data_sources;
    NativeTestRun run(pc, m.table);
    SetVariable(run.ctx, "SERVER", "db", "Test");
    SetVariable(run.ctx, "DRIVER", "Qex Driver", "Test");
    EXPECT_TRUE(m.Perform(run, "Create ODBC DSN",
                          {"Sales", "$DRIVER$", c.system, "Server=[SERVER]$NEWLINE$Port=1"}));
    const bool system = TextToBool(c.system);
    ASSERT_TRUE(pc.odbc.data_sources.contains({system, "Sales"}));
    EXPECT_EQ(pc.odbc.data_sources.at({system, "Sales"}).second,
              std::string("DSN=Sales\0Server=db\0Port=1\0\0", 28));
    if (c.rollback) {
      run.engine.RollbackNative();
    } else {
      m.Uninstall();
    }
    EXPECT_EQ(pc.odbc.data_sources, before);
  }
}

TEST(CreateDataSourceTest, FailureIsNoStopAndRecordsNothing) {
  NativeActionMachine m;
  NativeTestRun run(m.fake, m.table, /*silent=*/false);
  EXPECT_TRUE(m.Perform(run, "Create ODBC DSN", {"Sales", "No Driver", "FALSE", ""}));
  EXPECT_TRUE(m.fake.odbc.data_sources.empty());
  EXPECT_TRUE(run.prompts.asked.empty());
  EXPECT_TRUE(m.entries.empty());
}

}  // namespace
}  // namespace qex
