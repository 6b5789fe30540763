/*
 * Decides whether the condition of an If, Else If, While or Until holds. EvaluateCondition reads
 * the run's parameters, expands both sides and hands them to CompareCondition, which picks a
 * version, number or text comparison. Code 5 needs no values: it is answered from the variable
 * store, without CompareCondition.
 */
#include "setup/statements/flow/condition.h"

#include "setup/text/number_text.h"
#include "setup/text/text.h"
#include "setup/text/version_compare.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

bool CompareCondition(std::string_view left, std::string_view code, std::string_view right) {
  const auto code_number = TryStrToInt(code);
  if (!code_number) return false;
  // Versions come before the number test: "10" and "9" are both whole numbers, and the numeric
  // switch has no case 6 and would answer false.
  if (*code_number == 6) return IsVersionGreater(left, right);
  const auto left_number = TryStrToInt(left);
  const auto right_number = TryStrToInt(right);
  if (left_number && right_number) {
    switch (*code_number) {
      case 0:
      case 1:
      case 3:
      case 4:
        return *left_number == *right_number;
      case 2:
        return *left_number > *right_number;
      default:
        return false;
    }
  }
  switch (*code_number) {
    case 0:
      return left == right;
    case 1:
      return Contains(left, right);
    case 2:
      return left.compare(right) > 0;
    case 3:
      return Contains(AsciiUpperCase(left), AsciiUpperCase(right));
    case 4:
      return SameTextAscii(left, right);
    default:
      return false;
  }
}

bool EvaluateCondition(ScriptRun& run) {
  const std::string variable = run.LocalizedParam(1);
  const std::string code = run.Param(2);
  const bool negate = TextToBool(run.Param(4));
  bool result = false;
  if (TryStrToInt(code) == 5) {
    result = VariableExists(run.ctx.VariableStore, VariableName(variable));
  } else {
    const std::string left = GetExpandedVariable(run.ctx.VariableStore, variable);
    const std::string right = ExpandVariables(run.ctx.VariableStore, run.LocalizedParam(3));
    result = CompareCondition(left, code, right);
  }
  // Negation applies to whatever came out, so an unknown code, which compares as false, makes a
  // negated condition true.
  return result != negate;
}

}  // namespace qex
