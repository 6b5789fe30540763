/*
 * Registers the flow statements with the catalogue and implements those that are neither If blocks
 * nor loops: the wizard loop's start, jumps to labels, expressions and ending the run. A statement
 * steers the run by changing ScriptRun: the position in current, the open loops, the count of
 * taken Ifs and the wizard fields. The If and loop statements share that state, so a jump has to
 * bring all of it in line with its target. The Check functions belong to validation and return
 * either a rejection text or nullopt to accept.
 */
#include "setup/statements/flow/flow_statements.h"

#include "setup/run/script_run.h"
#include "setup/script/expression_evaluator.h"
#include "setup/script/statement_validation.h"
#include "setup/statements/flow/if_blocks.h"
#include "setup/statements/flow/loop_partner.h"
#include "setup/statements/flow/loop_statements.h"
#include "setup/text/exceptions.h"
#include "setup/text/number_text.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// Records the block's bounds for the wizard. Without a closing End, wizard_end is the statement
// count, one past the last statement. wizard_left is cleared because StatementEnd would otherwise
// use up that flag instead of counting down taken_ifs.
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
  // With a While at 3 and its Wend at 9, a label at 5 is enclosed, while labels at 2 and 12 are
  // not.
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
  // Loops are tested from the innermost outwards, stopping at the first that encloses the target;
  // the entries below it stay open.
  while (!run.open_loops.empty() && !LoopEncloses(run, run.open_loops.back(), target)) {
    run.open_loops.pop_back();
  }
  // Break and Continue restore taken_ifs from the loop's entry. A count saved before the jump
  // would bring back Ifs that are reset here, and a later Else If would then be skipped as if a
  // branch had been taken.
  for (OpenLoop& loop : run.open_loops) loop.taken_ifs = 0;
  // One before the target, because the run moves on by one after the statement.
  run.current = target - 1;
  run.taken_ifs = 0;
  run.in_wizard_loop = false;
  run.wizard_direction = 1;
  run.wizard_left = false;
}

void StatementEvaluateExpression(ScriptRun& run) {
  static constexpr char kSource[] = "Evaluate Expression Action";
  const std::string name = VariableName(run.Param(2));
  // The result variable is defined before the expression is expanded, so an expression that refers
  // to its own result finds an empty value on first use.
  if (!VariableExists(run.ctx.VariableStore, name))
    SetVariable(run.ctx, AsciiUpperCase(name), "", kSource);
  const std::string result =
      EvaluateExpression(ExpandVariablesQuoted(run.ctx.VariableStore, run.Param(1)));
  UpdateVariable(run.ctx, name, result, kSource);
}

void StatementTerminateInstall(ScriptRun& run) { run.ended = true; }

// Text that is not a number after expansion gives exit code 0. "Terminate Install" ends the run in
// the same way but leaves ExitCode as it was.
void StatementTerminateWithExitCode(ScriptRun& run) {
  run.ctx.ExitCode = StrToIntDef(ExpandVariables(run.ctx.VariableStore, run.Param(1)), 0);
  run.ended = true;
}

// A condition (If, Else If, While, Until): its variables must exist. A left side that only
// needs to be given (operator 5) is not looked up.
StatementRejection CheckCondition(StatementValidation& statement) {
  const std::string left = statement.Param(1);
  if (left.empty()) return kVariableRequired;
  if (statement.Param(2) == "5") return std::nullopt;
  if (!statement.NamesVariable(left)) return kVariableNotDefined + left;
  // StripDollars gives a name for a value written as $NAME$; when it gives none, the value is
  // taken as literal text and accepted.
  const std::string right = statement.Param(3);
  const std::string right_name = StripDollars(right);
  if (!right_name.empty() && !statement.VariableExists(right_name)) {
    return kVariableNotDefined + right;
  }
  return std::nullopt;
}

StatementRejection CheckGoToLabel(StatementValidation& statement) {
  const std::string label = statement.Param(1);
  if (!statement.LabelDefined(label)) return "LABEL undefined: " + label;
  return std::nullopt;
}

// The expression is validated as written, with its variable references still in place, whereas the
// run expands them before evaluating.
StatementRejection CheckEvaluateExpression(StatementValidation& statement) {
  if (StatementRejection rejected = statement.RequireResult(2)) return rejected;
  if (!ValidateExpression(statement.Param(1))) {
    return "Syntax error in expression. Please review the help topic \"Evaluate Expression\" for "
           "the correct syntax.";
  }
  return std::nullopt;
}

}  // namespace

// The scans for block ends and loop partners compare statement names with the same literals ("If",
// "End", "Wend" and so on), so a name changed here must be changed there too.
void AddFlowStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFlow = StatementFamily::kFlow;
  using B = StatementBlock;
  // The statements that move the run change nothing but variables besides.
  constexpr uint32_t kOnlyVariables = kChangesOnlyVariables;
  catalogue.Declare("If", kFlow, StatementIf,
                    {.check = CheckCondition, .block = B::kIf, .flags = kOnlyVariables});
  catalogue.Declare("Else If", kFlow, StatementElseIf,
                    {.check = CheckCondition, .flags = kOnlyVariables});
  catalogue.Declare("Else", kFlow, StatementElse, {.flags = kOnlyVariables});
  catalogue.Declare("End", kFlow, StatementEnd, {.block = B::kEnd, .flags = kOnlyVariables});
  catalogue.Declare("While", kFlow, StatementWhile,
                    {.check = CheckCondition, .block = B::kWhile, .flags = kOnlyVariables});
  catalogue.Declare("Wend", kFlow, StatementWend, {.block = B::kWend, .flags = kOnlyVariables});
  catalogue.Declare("Repeat", kFlow, StatementRepeat,
                    {.block = B::kRepeat, .flags = kOnlyVariables});
  catalogue.Declare("Until", kFlow, StatementUntil,
                    {.check = CheckCondition, .block = B::kUntil, .flags = kOnlyVariables});
  catalogue.Declare("Break", kFlow, StatementBreak,
                    {.block = B::kLoopJump, .flags = kOnlyVariables});
  catalogue.Declare("Continue", kFlow, StatementContinue,
                    {.block = B::kLoopJump, .flags = kOnlyVariables});
  catalogue.Declare("Wizard Loop", kFlow, StatementWizardLoop, {.block = B::kWizardLoop});
  catalogue.Declare("GoTo Label", kFlow, StatementGoToLabel,
                    {.check = CheckGoToLabel, .flags = kOnlyVariables});
  catalogue.Declare("Evaluate Expression", kFlow, StatementEvaluateExpression,
                    {.check = CheckEvaluateExpression, .flags = kOnlyVariables});
  catalogue.Declare("Terminate Install", kFlow, StatementTerminateInstall);
  catalogue.Declare("Terminate with Exit Code", kFlow, StatementTerminateWithExitCode);
  // Markers of the script's structure and the editor's: they do nothing when run.
  catalogue.DeclareNoAction("Label", kFlow, {.block = B::kLabel, .flags = kOnlyVariables});
  catalogue.DeclareNoAction("Comment", kFlow, {.flags = kOnlyVariables | kAllowedInWizardLoop});
  catalogue.DeclareNoAction("Ignore", kFlow, {.flags = kAllowedInWizardLoop});
  catalogue.DeclareNoAction("Code Folding Region", kFlow);
}

}  // namespace qex
