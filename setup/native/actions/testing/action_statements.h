#pragma once

#include <string>
#include <vector>

#include "setup/context/run_context.h"
#include "setup/native/testing/native_test_run.h"
#include "setup/text/hashed_string_list.h"

namespace qex {

// Appends a statement to the run's script with `params` as its parameters 1, 2, ...; gives its
// 1-based number.
inline int AddStatement(RunContext& ctx, const std::vector<std::string>& params) {
  CompiledScript& script = ctx.Script;
  const std::string id = "{STATEMENT-" + std::to_string(script.StatementIds.Count() + 1) + "}";
  script.StatementIds.Add(id);
  if (script.ParameterLists.empty()) script.ParameterLists.emplace_back();
  script.ParameterLists.front().Add(id);
  for (const std::string& param : params) script.ParameterLists.front().Add(param);
  return script.StatementIds.Count();
}

// Performs `action` of a new statement (with `prefix` as the statement's description prefix) at
// once; gives the native result: 1 when the action ran to its end, 0 when it stopped, -1 when it
// raised.
inline int PerformAction(NativeTestRun& run, const std::string& action,
                         const std::vector<std::string>& prefix,
                         const std::vector<std::string>& params) {
  run.ctx.Native.DescriptionPrefix = prefix;
  const int number = AddStatement(run.ctx, params);
  run.ctx.Native.Result = 1;
  run.engine.NativeSpooler(action, number, false);
  return run.ctx.Native.Result;
}

// Undoes the changes: the run's rollback, or an uninstall by a later run on the same machine.
inline int UndoChanges(NativeTestRun& run, platform::FakePlatform& fake,
                       const NativeActionTable& table, bool rollback) {
  if (rollback) {
    run.engine.RollbackNative();
    return run.ctx.Native.Result;
  }
  NativeTestRun uninstall(fake, table);
  uninstall.engine.NativeSpooler("UNINSTALL", 0, false);
  return uninstall.ctx.Native.Result;
}

}  // namespace qex
