#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "setup/context/run_context.h"
#include "setup/script/statement_params.h"

namespace qex {

// The source of the variables the validation defines.
inline constexpr char kCompilationSource[] = "Compilation";
inline constexpr char kVariableRequired[] = "Variable required";
inline constexpr char kVariableNotDefined[] = "Variable not defined: ";

// The message that rejects a statement, or nothing when it passes.
using StatementRejection = std::optional<std::string>;

// One statement of the script as the validation before the run checks it: its parameters and
// the variables and labels defined so far.
class StatementValidation {
 public:
  StatementValidation(RunContext& ctx, int index) : ctx_(ctx), index_(index) {}

  // Parameter `n` (from 1); empty text when the statement has no parameter lines.
  std::string Param(int n) const;
  // Defines the variable a statement writes: one named as $NAME$ is NAME.
  void Define(std::string_view name);
  // Parameter `n` names a result variable when given, which is then defined.
  void DefineIfGiven(int n);
  // Parameter `n` names a result variable: it must be given, and is then defined.
  StatementRejection RequireResult(int n);
  bool VariableExists(const std::string& name) const;
  // NAME or $NAME$ of a defined variable.
  bool NamesVariable(const std::string& text) const;
  // A Label of the script has this name (ignoring case).
  bool LabelDefined(const std::string& label) const;

 private:
  RunContext& ctx_;
  int index_;
  // Where the parameters are, found by the first Param.
  mutable std::optional<ParamPosition> params_;
};

// Checks that statements of several families share.

// Parameter kParameter names the result variable: it must be given and is defined.
template <int kParameter>
StatementRejection ResultRequired(StatementValidation& statement) {
  return statement.RequireResult(kParameter);
}

// Parameter kParameter names a result variable when given, which is then defined.
template <int kParameter>
StatementRejection ResultOptional(StatementValidation& statement) {
  statement.DefineIfGiven(kParameter);
  return std::nullopt;
}

// Parameter 1 names a variable that the statement changes: it must exist.
StatementRejection ChangesVariable(StatementValidation& statement);

}  // namespace qex
