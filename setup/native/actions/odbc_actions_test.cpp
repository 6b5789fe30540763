#include "setup/native/actions/odbc_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/native/actions/native_action_table.h"
#include "setup/native/actions/testing/action_statements.h"
#include "setup/native/testing/native_test_run.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

TEST(DataSourceAttributesTest, LinesBecomeNulEndedItems) {
  EXPECT_EQ(DataSourceAttributes("Sales", ""), std::string("DSN=Sales\0\0", 11));
  EXPECT_EQ(DataSourceAttributes("Sales", "Server=db$newline$Port=1$NEWLINE$"),
            std::string("DSN=Sales\0Server=db\0Port=1\0\0", 28));
}

class CreateDataSourceTest : public testing::Test {
 protected:
  CreateDataSourceTest() { AddNativeActions(table); }

  NativeActionTable table;
};

TEST_F(CreateDataSourceTest, CreatesTheDataSourceAndTheUndoRemovesIt) {
  struct Case {
    const char* name;
    const char* system;
    bool rollback;
  };
  for (const Case& c :
       {Case{"user, rollback", "FALSE", true}, Case{"user, uninstall", "0", false},
        Case{"system, rollback", "TRUE", true}, Case{"system, uninstall", "1", false}}) {
    SCOPED_TRACE(c.name);
    platform::FakePlatform pc;
    pc.odbc.drivers = {"Qex Driver"};
    pc.odbc.data_sources[{false, "Other"}] = {"Qex Driver", "the user's"};
    const auto before = pc.odbc.data_sources;
    NativeTestRun run(pc, table);
    SetVariable(run.ctx, "SERVER", "db", "Test");
    SetVariable(run.ctx, "DRIVER", "Qex Driver", "Test");
    EXPECT_EQ(PerformAction(run, "Create ODBC DSN", {},
                            {"Sales", "$DRIVER$", c.system, "Server=[SERVER]$NEWLINE$Port=1"}),
              1);
    const bool system = TextToBool(c.system);
    ASSERT_TRUE(pc.odbc.data_sources.contains({system, "Sales"}));
    EXPECT_EQ(pc.odbc.data_sources.at({system, "Sales"}).second,
              std::string("DSN=Sales\0Server=db\0Port=1\0\0", 28));
    EXPECT_EQ(UndoChanges(run, pc, table, c.rollback), 1);
    EXPECT_EQ(pc.odbc.data_sources, before);
  }
}

TEST_F(CreateDataSourceTest, FailureIsNoStopAndRecordsNothing) {
  platform::FakePlatform pc;
  NativeTestRun run(pc, table, /*silent=*/false);
  EXPECT_EQ(PerformAction(run, "Create ODBC DSN", {}, {"Sales", "No Driver", "FALSE", ""}), 1);
  EXPECT_TRUE(pc.odbc.data_sources.empty());
  EXPECT_TRUE(run.prompts.asked.empty());
  EXPECT_TRUE(run.ctx.Native.RunEntries.empty());
}

}  // namespace
}  // namespace qex
