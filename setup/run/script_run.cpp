#include "setup/run/script_run.h"

#include "setup/script/statement_params.h"
#include "setup/text/text.h"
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

std::optional<ScriptRun::ParamPosition> ScriptRun::CachedParamPosition(int statement) const {
  if (statement < 0 || statement >= StatementCount()) return std::nullopt;
  if (param_positions_.size() != static_cast<size_t>(StatementCount())) {
    param_positions_.assign(static_cast<size_t>(StatementCount()), std::nullopt);
  }
  const std::vector<HashedStringList>& lists = ctx.Script.ParameterLists;
  const std::string& id = Id(statement);
  std::optional<ParamPosition>& cached = param_positions_[static_cast<size_t>(statement)];
  if (cached && static_cast<size_t>(cached->list) < lists.size() &&
      cached->line < lists[cached->list].Count() &&
      SameTextAscii(lists[cached->list].Get(cached->line), id)) {
    return cached;
  }
  cached.reset();
  for (size_t list = 0; list < lists.size(); ++list) {
    const int found = lists[list].IndexOf(id);
    if (found >= 0) {
      cached = ParamPosition{static_cast<int>(list), found};
      return cached;
    }
  }
  return ParamPosition{};
}

std::string ScriptRun::Param(int index) const {
  const std::optional<ParamPosition> position = CachedParamPosition(current);
  if (!position) return GetStatementParam(ctx.Script.ParameterLists, StatementId(), index);
  if (position->list < 0) return {};
  return ctx.Script.ParameterLists[position->list].Get(position->line + index);
}

std::string ScriptRun::LocalizedParam(int index) const {
  std::string text = Param(index);
  if (language.empty()) return text;
  return LocalizeParam(ctx, text, StatementId(), index);
}

}  // namespace qex
