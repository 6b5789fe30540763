#include "setup/engine/loop_statements.h"

#include "setup/engine/condition.h"
#include "setup/engine/exceptions.h"
#include "setup/engine/loop_partner.h"

namespace qex {
namespace {

// Runs `index` next.
void RunNext(ScriptRun& run, int index) { run.current = index - 1; }

void StatementWhile(ScriptRun& run) {
  if (EvaluateCondition(run)) {
    run.open_loops.push_back(OpenLoop{false, run.current});
  } else {
    run.current = MoveToLoopPartner(run, run.current, true, "Wend");
  }
}

// The While runs again and opens the loop anew when its condition still holds.
void StatementWend(ScriptRun& run) {
  const int start = MoveToLoopPartner(run, run.current, false, "While");
  if (!run.open_loops.empty()) run.open_loops.pop_back();
  RunNext(run, start);
}

void StatementRepeat(ScriptRun& run) { run.open_loops.push_back(OpenLoop{true, run.current}); }

// The loop's entry is closed either way: a Repeat that runs again opens it anew, so the list
// keeps one entry per loop the run is inside.
void StatementUntil(ScriptRun& run) {
  const bool done = EvaluateCondition(run);
  const int start = done ? 0 : MoveToLoopPartner(run, run.current, false, "Repeat");
  if (!run.open_loops.empty()) run.open_loops.pop_back();
  if (!done) RunNext(run, start);
}

const OpenLoop& InnermostLoop(const ScriptRun& run, const char* statement) {
  if (run.open_loops.empty()) {
    throw Exception(std::string("\"") + statement + "\" outside a loop");
  }
  return run.open_loops.back();
}

void StatementBreak(ScriptRun& run) {
  const bool repeat = InnermostLoop(run, "Break").repeat;
  run.current = MoveToLoopPartner(run, run.current, true, repeat ? "Until" : "Wend");
  run.open_loops.pop_back();
}

// The body starts again; a While's condition is not evaluated again.
void StatementContinue(ScriptRun& run) {
  const bool repeat = InnermostLoop(run, "Continue").repeat;
  run.current = MoveToLoopPartner(run, run.current, false, repeat ? "Repeat" : "While");
}

}  // namespace

void AddLoopStatements(StatementTable& table) {
  table.Add("While", StatementWhile);
  table.Add("Wend", StatementWend);
  table.Add("Repeat", StatementRepeat);
  table.Add("Until", StatementUntil);
  table.Add("Break", StatementBreak);
  table.Add("Continue", StatementContinue);
}

}  // namespace qex
