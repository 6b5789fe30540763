/*
 * Reads a statement's parameters from the script and turns them into description text. The
 * expanding readers all start from the plain one and differ only in what they do to its text
 * afterwards.
 */
#include "setup/native/actions/native_description.h"

#include <algorithm>

#include "setup/script/statement_params.h"
#include "setup/text/comma_text.h"
#include "setup/variables/variables.h"

namespace qex {

std::string StatementParam(const CompiledScript& script, int statement_number, int index) {
  // Statement numbers start at 1, the id list at 0.
  return GetStatementParam(script.ParameterLists, script.StatementIds.Get(statement_number - 1),
                           index);
}

std::string ExpandedParam(RunContext& ctx, int statement_number, int index) {
  return ExpandVariables(ctx.VariableStore, StatementParam(ctx.Script, statement_number, index));
}

std::string PathParam(RunContext& ctx, int statement_number, int index) {
  return ExpandPath(ctx, StatementParam(ctx.Script, statement_number, index));
}

std::string BracketedParam(RunContext& ctx, int statement_number, int index) {
  std::string text = StatementParam(ctx.Script, statement_number, index);
  // "[Name]" becomes "$Name$" before expansion.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '[' || c == ']'; }, '$');
  return ExpandVariables(ctx.VariableStore, text);
}

// Without a bar, find returns npos and the whole text is kept.
std::string HeadOf(std::string_view text) { return std::string(text.substr(0, text.find('|'))); }

std::string PrefixedDescription(const NativeEngineState& native,
                                const std::vector<std::string>& fields) {
  // Works on a copy, so the engine's prefix stays unchanged; the fields' positions shift by its
  // length.
  std::vector<std::string> items = native.DescriptionPrefix;
  items.insert(items.end(), fields.begin(), fields.end());
  return ToCommaText(items);
}

}  // namespace qex
