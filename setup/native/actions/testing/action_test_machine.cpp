/*
 * Runs an action's test case through a full install and undo, with the complete table of actions.
 * Each pass starts from a fresh fake machine, and comparing snapshots decides whether the undo did
 * its work.
 */
#include "setup/native/actions/testing/action_test_machine.h"

#include <gtest/gtest.h>

#include "setup/native/actions/native_action_table.h"
#include "setup/native/actions/testing/native_action_machine.h"

namespace qex {

int AddActionStatement(RunContext& ctx, const std::vector<std::string>& params) {
  const int number = ctx.Script.StatementIds.Count() + 1;
  SetTestStatement(ctx, number, params);
  return number;
}

void RunInstallAndUndo(const ActionCase& action_case) {
  NativeActionTable table;
  AddNativeActions(table);
  for (const bool rollback : {true, false}) {
    SCOPED_TRACE(rollback ? "rollback" : "uninstall");
    platform::FakePlatform fake;
    fake.file_system.folders.insert("C:");
    if (action_case.prepare) action_case.prepare(fake);
    const MachineState before = Snapshot(fake);
    MachineState installed;
    {
      NativeTestRun run(fake, table);
      action_case.install(run);
      if (action_case.check) action_case.check(fake);
      // Taken after the check, so anything the check itself changes on the machine counts as
      // installed.
      installed = Snapshot(fake);
      if (rollback) {
        run.engine.RollbackNative();
        EXPECT_EQ(Snapshot(fake), action_case.undone ? before : installed);
        // Leaves the rollback pass here. The other pass closes its run at the end of this block,
        // before the uninstall starts on the same machine.
        continue;
      }
    }
    NativeTestRun uninstall(fake, table);
    ASSERT_TRUE(uninstall.engine.NativeSpooler("UNINSTALL", 0, false));
    EXPECT_EQ(uninstall.ctx.Native.Result, 1);
    EXPECT_EQ(Snapshot(fake), action_case.undone ? before : installed);
  }
}

}  // namespace qex
