/*
 * Lets tests perform one statement of the native engine on a fake machine and undo it again. A
 * statement is first written into the run's script, then the spooler performs it by its number,
 * and the outcome is copied out of the run's context so that it outlives the run. Runs made here
 * share the machine's fake platform and action table, so a later run can uninstall from the logs
 * an earlier one left.
 */
#include "setup/native/actions/testing/native_action_machine.h"

#include <gtest/gtest.h>

#include "setup/native/actions/native_action_table.h"
#include "setup/variables/variables.h"

namespace qex {

void SetTestStatement(RunContext& ctx, int number, const std::vector<std::string>& params) {
  // Ids are filled up to `number`, as the id is looked up by position: number 3 in an empty script
  // adds {STATEMENT-1} to {STATEMENT-3}.
  while (ctx.Script.StatementIds.Count() < number) {
    ctx.Script.StatementIds.Add("{STATEMENT-" +
                                std::to_string(ctx.Script.StatementIds.Count() + 1) + "}");
  }
  if (ctx.Script.ParameterLists.empty()) ctx.Script.ParameterLists.emplace_back();
  HashedStringList& lines = ctx.Script.ParameterLists.front();
  // The parameters follow their statement's id in one flat list, so parameter 1 sits one line
  // below the id.
  lines.Add(ctx.Script.StatementIds.Get(number - 1));
  for (const std::string& param : params) lines.Add(param);
}

int AddActionStatement(RunContext& ctx, const std::vector<std::string>& params) {
  const int number = ctx.Script.StatementIds.Count() + 1;
  SetTestStatement(ctx, number, params);
  return number;
}

NativeActionMachine::NativeActionMachine() { AddNativeActions(table); }

bool NativeActionMachine::Perform(NativeTestRun& run, const std::string& action,
                                  const std::vector<std::string>& params,
                                  const std::vector<std::string>& prefix, bool rollback) {
  if (prepare) prepare(run);
  SetTestStatement(run.ctx, 1, params);
  run.ctx.Native.DescriptionPrefix = prefix;
  // An action that succeeds leaves the result as it was.
  run.ctx.Native.Result = 1;
  EXPECT_TRUE(run.engine.NativeSpooler(action, 1, false));
  // Copied before a rollback, so the members tell what the action did and not what its undo left.
  entries = run.ctx.Native.RunEntries;
  progress = GetVariable(run.ctx.VariableStore, "NATIVE_PROGRESS");
  reboot_needed = run.ctx.Native.RebootNeeded;
  const bool ran_to_end = run.ctx.Native.Result == 1;
  if (rollback) run.engine.RollbackNative();
  return ran_to_end;
}

bool NativeActionMachine::Perform(const std::string& action, const std::vector<std::string>& params,
                                  const std::vector<std::string>& prefix, bool rollback) {
  NativeTestRun run(fake, table);
  return Perform(run, action, params, prefix, rollback);
}

void NativeActionMachine::Uninstall() {
  NativeTestRun uninstall(fake, table);
  ASSERT_TRUE(uninstall.engine.NativeSpooler("UNINSTALL", 0, false));
  EXPECT_EQ(uninstall.ctx.Native.Result, 1);
}

void RunInstallAndUndo(const ActionCase& action_case) {
  for (const bool rollback : {true, false}) {
    SCOPED_TRACE(rollback ? "rollback" : "uninstall");
    NativeActionMachine machine;
    machine.fake.file_system.folders.insert("C:");
    if (action_case.prepare) action_case.prepare(machine.fake);
    const MachineState before = Snapshot(machine.fake);
    MachineState installed;
    {
      // The block ends the install's run before the uninstall starts, so the uninstall has only
      // what the machine holds to go by; the rollback needs the run still alive.
      NativeTestRun run(machine.fake, machine.table);
      action_case.install(run);
      if (action_case.check) action_case.check(machine.fake);
      installed = Snapshot(machine.fake);
      if (rollback) {
        run.engine.RollbackNative();
        EXPECT_EQ(Snapshot(machine.fake), action_case.undone ? before : installed);
        continue;
      }
    }
    machine.Uninstall();
    EXPECT_EQ(Snapshot(machine.fake), action_case.undone ? before : installed);
  }
}

}  // namespace qex
