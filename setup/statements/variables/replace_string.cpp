/*
 * Replaces the first match, or every match, of a text inside a variable's value and stores the
 * result under the same name. The value is scanned once from left to right while the result is
 * built separately.
 */
#include <string>

#include "setup/statements/variables/text_statements.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kReplaceStringSource[] = "Replace String Action";

size_t Find(const std::string& text, const std::string& what, size_t from, bool ignore_case) {
  if (!ignore_case) return text.find(what, from);
  return AsciiLowerCase(text).find(AsciiLowerCase(what), from);
}

}  // namespace

// Line breaks are compared and kept as "$NEWLINE$", so a search for it joins lines.
void StatementReplaceString(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::string name = VariableName(run.Param(1));
  const std::string find = CollapseNewlines(ExpandVariables(ctx.VariableStore, run.Param(2)));
  const std::string replacement =
      CollapseNewlines(ExpandVariables(ctx.VariableStore, run.Param(3)));
  const bool ignore_case = TextToBool(run.Param(4));
  const bool every = TextToBool(run.Param(5));
  const std::string value = CollapseNewlines(GetVariable(ctx.VariableStore, name));
  std::string result;
  size_t from = 0;
  // An empty search text would match without moving "from" forward, and replacing every match
  // would never end.
  if (!find.empty()) {
    for (size_t found; (found = Find(value, find, from, ignore_case)) != std::string::npos;) {
      result += value.substr(from, found - from) + replacement;
      // The scan goes on behind the match in the old value, so inserted text is not searched
      // again: "aaa" with "a" to "aa" gives "aaaaaa".
      from = found + find.size();
      if (!every) break;
    }
  }
  result += value.substr(from);
  SetVariable(ctx, AsciiUpperCase(name), result, kReplaceStringSource);
}

}  // namespace qex
