#include <string>

#include "setup/statements/variables/text_statements.h"
#include "setup/variables/variables.h"

namespace qex {

// The value's own references resolve and doubled backslashes collapse before the case changes.
void StatementConvertCase(ScriptRun& run) {
  constexpr char kSource[] = "Convert Case Action";
  RunContext& ctx = run.ctx;
  const std::string name = run.Param(1);
  const std::string value = ExpandPath(ctx, GetVariable(ctx.VariableStore, name));
  const std::string converted = ctx.seams.locale->ChangeCase(value, TextToBool(run.Param(2)));
  DefineVariable(ctx, name, kSource);
  UpdateVariable(ctx, name, converted, kSource);
}

}  // namespace qex
