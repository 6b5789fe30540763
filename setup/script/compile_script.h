#pragma once

#include <string>

#include "setup/context/run_context.h"
#include "setup/script/statement_catalogue.h"

namespace qex {

// Results of CompileScript besides a failing statement's 0-based index.
inline constexpr int kScriptCompiled = -1;
inline constexpr int kBlockCountMismatch = 2147483644;
inline constexpr char kScriptCompiledMessage[] = "Script compiled successfully";

// Validates ctx.Script before it runs, by what `statements` declares of each statement: the
// blocks (conditions, wizard loops, loops and their ends) and labels, what may stand inside a
// wizard loop, the variables declared in advance, and each statement's own check (the
// parameters it requires, the variables it defines or reads). Returns kScriptCompiled with
// kScriptCompiledMessage; or the index of the first failing statement, or kBlockCountMismatch when
// End, Wend or Until statements are too few or too many, with the reason in `message`. The caller
// logs a rejection's reason. Side effects: ctx.ScriptLabels holds the upper-cased label names; the
// variable store holds the predefined variables and the ones the script declares (source
// "Compilation").
int CompileScript(RunContext& ctx, const StatementCatalogue& statements, std::string& message);

}  // namespace qex
