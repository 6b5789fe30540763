#pragma once

#include <string>
#include <string_view>

#include "setup/context/run_context.h"
#include "setup/run/script_run.h"

namespace qex {

// The handlers of the program and archive statements.
void StatementRunProgram(ScriptRun& run);
void StatementRunProgramAs(ScriptRun& run);
void StatementRunLightModeSetup(ScriptRun& run);
void StatementExtract7ZipArchive(ScriptRun& run);
void StatementFindAllFiles(ScriptRun& run);
void StatementDeleteFilesRecursive(ScriptRun& run);

// Writes a statement's result variable `name` (nothing when empty): created empty under the
// upper-cased name when it does not exist, then updated, both with the source tag.
void WriteResultVariable(RunContext& ctx, std::string_view name, std::string_view value,
                         std::string_view source);

}  // namespace qex
