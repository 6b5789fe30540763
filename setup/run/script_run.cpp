#include "setup/run/script_run.h"

#include "setup/script/statement_params.h"
#include "setup/translations/localize_param.h"

namespace qex {
namespace {

const std::string& LineOrEmpty(const HashedStringList& list, int index) {
  static const std::string kEmpty;
  return index >= 0 && index < list.Count() ? list.Get(index) : kEmpty;
}

}  // namespace

int ScriptRun::StatementCount() const { return ctx.Script.StatementNames.Count(); }

const std::string& ScriptRun::Name(int index) const {
  return LineOrEmpty(ctx.Script.StatementNames, index);
}

bool ScriptRun::IsCommented(int index) const {
  return LineOrEmpty(ctx.Script.StatementFlags, index) == "C";
}

bool ScriptRun::IsPassedOver(int index) const {
  return IsCommented(index) || Name(index) == "Ignore";
}

const std::string& ScriptRun::Id(int index) const {
  return LineOrEmpty(ctx.Script.StatementIds, index);
}

std::string ScriptRun::Param(int index) const {
  return GetStatementParam(ctx.Script.ParameterLists, StatementId(), index);
}

std::string ScriptRun::LocalizedParam(int index) const {
  std::string text = Param(index);
  if (language.empty()) return text;
  return LocalizeParam(ctx, text, StatementId(), index);
}

}  // namespace qex
