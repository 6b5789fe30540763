#include "setup/statements/flow/flow_statements.h"

#include "setup/run/script_run.h"
#include "setup/script/expression_evaluator.h"
#include "setup/statements/flow/if_blocks.h"
#include "setup/statements/flow/loop_partner.h"
#include "setup/statements/flow/loop_statements.h"
#include "setup/text/exceptions.h"
#include "setup/text/number_text.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

void StatementWizardLoop(ScriptRun& run) {
  run.in_wizard_loop = true;
  run.wizard_direction = 1;
  run.wizard_start = run.current;
  run.wizard_end = FindBlockEnd(run, run.current);
  run.wizard_left = false;
}

// A loop encloses the statement when it lies between the loop's start and its closing
// statement (or the script's end when it has none).
bool LoopEncloses(ScriptRun& run, const OpenLoop& loop, int index) {
  if (index <= loop.start) return false;
  auto end = FindLoopPartner(run, loop.start, true, loop.repeat ? "Until" : "Wend");
  return !end || index < *end;
}

// The label statement runs next; the loops that do not enclose it are left, and all If and
// wizard-loop state is reset.
void StatementGoToLabel(ScriptRun& run) {
  const std::string label = run.Param(1);
  auto found = run.labels.find(AsciiUpperCase(label));
  if (found == run.labels.end()) throw Exception("Label \"" + label + "\" not found");
  const int target = found->second;
  while (!run.open_loops.empty() && !LoopEncloses(run, run.open_loops.back(), target)) {
    run.open_loops.pop_back();
  }
  for (OpenLoop& loop : run.open_loops) loop.taken_ifs = 0;
  run.current = target - 1;
  run.taken_ifs = 0;
  run.in_wizard_loop = false;
  run.wizard_direction = 1;
  run.wizard_left = false;
}

void StatementEvaluateExpression(ScriptRun& run) {
  static constexpr char kSource[] = "Evaluate Expression Action";
  const std::string name = VariableName(run.Param(2));
  if (!VariableExists(run.ctx, name)) SetVariable(run.ctx, AsciiUpperCase(name), "", kSource);
  const std::string result = EvaluateExpression(ExpandVariablesQuoted(run.ctx, run.Param(1)));
  UpdateVariable(run.ctx, name, result, kSource);
}

void StatementTerminateInstall(ScriptRun& run) { run.ended = true; }

void StatementTerminateWithExitCode(ScriptRun& run) {
  run.ctx.ExitCode = StrToIntDef(ExpandVariables(run.ctx, run.Param(1)), 0);
  run.ended = true;
}

}  // namespace

void AddFlowStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFlow = StatementFamily::kFlow;
  const StatementCheck condition = Check(ValidationRule::kCondition);
  catalogue.Declare("If", kFlow, StatementIf, condition);
  catalogue.Declare("Else If", kFlow, StatementElseIf, condition);
  catalogue.Declare("Else", kFlow, StatementElse);
  catalogue.Declare("End", kFlow, StatementEnd);
  catalogue.Declare("While", kFlow, StatementWhile, condition);
  catalogue.Declare("Wend", kFlow, StatementWend);
  catalogue.Declare("Repeat", kFlow, StatementRepeat);
  catalogue.Declare("Until", kFlow, StatementUntil, condition);
  catalogue.Declare("Break", kFlow, StatementBreak);
  catalogue.Declare("Continue", kFlow, StatementContinue);
  catalogue.Declare("Wizard Loop", kFlow, StatementWizardLoop);
  catalogue.Declare("GoTo Label", kFlow, StatementGoToLabel, Check(ValidationRule::kGoToLabel));
  catalogue.Declare("Evaluate Expression", kFlow, StatementEvaluateExpression,
                    Check(ValidationRule::kEvaluateExpression));
  catalogue.Declare("Terminate Install", kFlow, StatementTerminateInstall);
  catalogue.Declare("Terminate with Exit Code", kFlow, StatementTerminateWithExitCode);
  // Markers of the script's structure and the editor's: they do nothing when run.
  for (const char* name : {"Label", "Comment", "Ignore", "Code Folding Region"}) {
    catalogue.DeclareNoAction(name, kFlow);
  }
}

}  // namespace qex
