/*
 * Sets a variable to a text that is translated when the run has a language and is otherwise taken
 * as written.
 */
#include <string>

#include "setup/statements/variables/text_statements.h"
#include "setup/translations/localize_param.h"
#include "setup/variables/variables.h"

namespace qex {

// The translation's key is the variable's name between "Velmoran$" markers.
void StatementLocalizationVariable(ScriptRun& run) {
  constexpr char kSource[] = "Localization Variable Action";
  RunContext& ctx = run.ctx;
  const std::string name = VariableName(run.Param(1));
  std::string value = run.Param(2);
  if (!run.language.empty()) {
    value = LocalizeParam(ctx, value, "Velmoran$" + name + "$Velmoran", 1);
  }
  // References expand after the translation, because the original is looked up with "$N$ files"
  // still unexpanded.
  value = ExpandVariables(ctx.VariableStore, value);
  DefineVariable(ctx, name, kSource);
  UpdateVariable(ctx, name, value, kSource);
}

}  // namespace qex
