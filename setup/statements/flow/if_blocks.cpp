#include "setup/statements/flow/if_blocks.h"

#include "setup/run/script_run.h"
#include "setup/statements/flow/condition.h"

namespace qex {

int FindBlockEnd(const ScriptRun& run, int from) {
  int depth = 0;
  for (int index = from + 1; index < run.StatementCount(); ++index) {
    if (run.IsPassedOver(index)) continue;
    const std::string_view name = run.Name(index);
    if (name == "If" || name == "Wizard Loop") {
      ++depth;
    } else if (name == "End") {
      if (depth == 0) return index;
      --depth;
    }
  }
  return run.StatementCount();
}

namespace {

// Passes over a false branch up to the branch that runs: after an "Else", after an "Else If"
// whose condition holds, or after the "End" (the If is finished without a taken branch).
void SkipFalseBranch(ScriptRun& run) {
  int depth = 0;
  for (int index = run.current + 1; index < run.StatementCount(); ++index) {
    if (run.IsPassedOver(index)) continue;
    const std::string_view name = run.Name(index);
    if (name == "If" || name == "Wizard Loop") {
      ++depth;
    } else if (name == "End") {
      if (depth == 0) {
        run.current = index;
        return;
      }
      --depth;
    } else if (depth == 0 && name == "Else") {
      run.current = index;
      ++run.taken_ifs;
      return;
    } else if (depth == 0 && name == "Else If") {
      run.current = index;
      if (EvaluateCondition(run)) {
        ++run.taken_ifs;
        return;
      }
    }
  }
  run.current = run.StatementCount();
}

// A taken branch met its "Else" or "Else If": the run goes on after the If's "End".
void SkipToEnd(ScriptRun& run) {
  run.current = FindBlockEnd(run, run.current);
  if (run.taken_ifs > 0) --run.taken_ifs;
}

}  // namespace

void StatementIf(ScriptRun& run) {
  if (EvaluateCondition(run)) {
    ++run.taken_ifs;
  } else {
    SkipFalseBranch(run);
  }
}

void StatementElseIf(ScriptRun& run) {
  if (run.taken_ifs > 0) {
    SkipToEnd(run);
  } else {
    StatementIf(run);
  }
}

void StatementElse(ScriptRun& run) { SkipToEnd(run); }

void StatementEnd(ScriptRun& run) {
  if (run.wizard_left) {
    run.wizard_left = false;
  } else if (run.taken_ifs > 0) {
    --run.taken_ifs;
  }
}

}  // namespace qex
