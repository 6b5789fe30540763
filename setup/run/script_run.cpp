/*
 * Looks up names, flags, identifiers and parameters of script statements by index. Line look-ups
 * are bounds-checked, so an index outside a list, such as the initial current of -1, gives empty
 * text. Parameters belong to the current statement and are translated only when a run language is
 * set.
 */
#include "setup/run/script_run.h"

#include "setup/script/statement_params.h"
#include "setup/text/text.h"
#include "setup/translations/localize_param.h"

namespace qex {
namespace {

std::string_view LineOrEmpty(const HashedStringList& list, int index) {
  return index >= 0 && index < list.Count() ? list.Get(index) : std::string_view();
}

}  // namespace

int ScriptRun::StatementCount() const { return ctx.Script.StatementNames.Count(); }

std::string_view ScriptRun::Name(int index) const {
  return LineOrEmpty(ctx.Script.StatementNames, index);
}

bool ScriptRun::IsCommented(int index) const {
  return LineOrEmpty(ctx.Script.StatementFlags, index) == "C";
}

bool ScriptRun::IsPassedOver(int index) const {
  // Both tests are exact, case included: a statement named "ignore" is not passed over.
  return IsCommented(index) || Name(index) == "Ignore";
}

std::string_view ScriptRun::Id(int index) const {
  return LineOrEmpty(ctx.Script.StatementIds, index);
}

std::optional<ParamPosition> ScriptRun::CachedParamPosition(int statement) const {
  // Names and identifiers are separate lists whose lengths may differ, so the index must fit both.
  if (statement < 0 || statement >= StatementCount() ||
      statement >= ctx.Script.StatementIds.Count()) {
    return std::nullopt;
  }
  return StatementParams(ctx, statement);
}

std::string ScriptRun::Param(int index) const {
  const std::optional<ParamPosition> position = CachedParamPosition(current);
  if (!position) return GetStatementParam(ctx.Script.ParameterLists, StatementId(), index);
  return ParamAt(ctx.Script.ParameterLists, *position, index);
}

std::string ScriptRun::LocalizedParam(int index) const {
  std::string text = Param(index);
  if (language.empty()) return text;
  return LocalizeParam(ctx, text, StatementId(), index);
}

}  // namespace qex
