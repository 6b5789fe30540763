#include "setup/statements/flow/loop_statements.h"

#include "setup/run/script_run.h"
#include "setup/statements/flow/condition.h"
#include "setup/statements/flow/loop_partner.h"
#include "setup/text/exceptions.h"

namespace qex {
namespace {

// Runs `index` next.
void RunNext(ScriptRun& run, int index) { run.current = index - 1; }

}  // namespace

void StatementWhile(ScriptRun& run) {
  if (EvaluateCondition(run)) {
    run.open_loops.push_back(OpenLoop{false, run.current, run.taken_ifs});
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

void StatementRepeat(ScriptRun& run) {
  run.open_loops.push_back(OpenLoop{true, run.current, run.taken_ifs});
}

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

// The If blocks of the body that the Break leaves are closed with the loop.
void StatementBreak(ScriptRun& run) {
  const OpenLoop loop = InnermostLoop(run, "Break");
  run.current = MoveToLoopPartner(run, run.current, true, loop.repeat ? "Until" : "Wend");
  run.open_loops.pop_back();
  run.taken_ifs = loop.taken_ifs;
}

// The body starts again, without the If blocks it had opened; a While's condition is not
// evaluated again.
void StatementContinue(ScriptRun& run) {
  const OpenLoop loop = InnermostLoop(run, "Continue");
  run.current = MoveToLoopPartner(run, run.current, false, loop.repeat ? "Repeat" : "While");
  run.taken_ifs = loop.taken_ifs;
}

}  // namespace qex
