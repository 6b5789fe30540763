/*
 * Gives a statement's check access to its parameters and to the variables and labels in the shared
 * run context. Variables defined here go into that context's store, so a check made later through
 * the same context can find them.
 */
#include "setup/script/statement_validation.h"

#include "setup/script/statement_params.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {

std::string StatementValidation::Param(int n) const {
  const CompiledScript& script = ctx_.Script;
  if (index_ >= script.StatementIds.Count()) return {};
  // The position is kept even when no list holds the GUID; ParamAt then gives empty text without
  // another search.
  if (!params_) params_ = StatementParams(ctx_, index_);
  return ParamAt(script.ParameterLists, *params_, n);
}

void StatementValidation::Define(std::string_view name) {
  SetVariable(ctx_, AsciiUpperCase(VariableName(name)), "", kCompilationSource);
}

void StatementValidation::DefineIfGiven(int n) {
  const std::string name = Param(n);
  if (!name.empty()) Define(name);
}

StatementRejection StatementValidation::RequireResult(int n) {
  const std::string name = Param(n);
  // Returns before Define, so a rejected statement leaves no variable with an empty name.
  if (name.empty()) return kVariableRequired;
  Define(name);
  return std::nullopt;
}

bool StatementValidation::VariableExists(const std::string& name) const {
  // The qualifier is needed because the member of the same name hides the free function.
  return qex::VariableExists(ctx_.VariableStore, name);
}

bool StatementValidation::NamesVariable(const std::string& text) const {
  const std::string name = StripDollars(text);
  // When stripping leaves nothing, the text itself is looked up.
  return VariableExists(name.empty() ? text : name);
}

bool StatementValidation::LabelDefined(const std::string& label) const {
  return ctx_.ScriptLabels.IndexOf(AsciiUpperCase(label)) >= 0;
}

StatementRejection ChangesVariable(StatementValidation& statement) {
  const std::string variable = statement.Param(1);
  if (!statement.VariableExists(variable)) return kVariableNotDefined + variable;
  return std::nullopt;
}

}  // namespace qex
