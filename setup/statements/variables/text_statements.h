#pragma once

#include "setup/run/script_run.h"

namespace qex {

// "Parse String": splits a text at a separator or a count into two variables.
void StatementParseString(ScriptRun& run);
// "Replace String": replaces text inside a variable's value.
void StatementReplaceString(ScriptRun& run);
// "Convert Case": a variable's value in upper or lower case.
void StatementConvertCase(ScriptRun& run);
// "Localization Variable": a variable set to a text translated in the run language.
void StatementLocalizationVariable(ScriptRun& run);

}  // namespace qex
