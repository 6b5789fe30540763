#include "setup/native/actions/native_description.h"

#include "setup/script/statement_params.h"
#include "setup/text/comma_text.h"
#include "setup/variables/variables.h"

namespace qex {

std::string StatementParam(RunContext& ctx, int statement_number, int index) {
  return GetStatementParam(ctx.Script.ParameterLists,
                           ctx.Script.StatementIds.Get(statement_number - 1), index);
}

std::string ExpandedParam(RunContext& ctx, int statement_number, int index) {
  return ExpandVariables(ctx, StatementParam(ctx, statement_number, index));
}

std::string PathParam(RunContext& ctx, int statement_number, int index) {
  return ExpandPath(ctx, StatementParam(ctx, statement_number, index));
}

std::string PrefixedDescription(RunContext& ctx, const std::vector<std::string>& fields) {
  std::vector<std::string> items = ctx.Native.DescriptionPrefix;
  items.insert(items.end(), fields.begin(), fields.end());
  return ToCommaText(items);
}

}  // namespace qex
