#pragma once

#include <string>

#include "setup/context/run_context.h"
#include "setup/script/statement_catalogue.h"

namespace qex {

// Results of CompileScript besides a failing statement's 0-based index.
inline constexpr int kScriptCompiled = -1;
inline constexpr int kBlockCountMismatch = 2147483644;
inline constexpr char kScriptCompiledMessage[] = "Script compiled successfully";

// Validates ctx.Script before it runs: block structure (If, Wizard Loop, While, Repeat and their
// ends), labels, and each statement by the rule `statements` declares for it: the parameters it
// requires and the variables it defines or reads. Returns kScriptCompiled with
// kScriptCompiledMessage; or the index of the first failing statement, or kBlockCountMismatch when
// End, Wend or Until statements are too few or too many, with the reason in `message`. The caller
// logs a rejection's reason. Side effects: ctx.ScriptLabels holds the upper-cased label names; the
// variable store holds the predefined variables and the ones the script declares (source
// "Compilation").
int CompileScript(RunContext& ctx, const StatementCatalogue& statements, std::string& message);

}  // namespace qex
