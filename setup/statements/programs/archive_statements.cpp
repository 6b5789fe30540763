/*
 * Turns the parameters of the extraction and file search statements into worker requests, waits
 * for the outcome and stores it in a result variable. A worker's request to stop ends the run
 * before any result is written.
 */
#include <string>
#include <vector>

#include "setup/statements/programs/program_handlers.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/comma_text.h"
#include "setup/variables/variables.h"

namespace qex {

void StatementExtract7ZipArchive(ScriptRun& run) {
  constexpr char kSource[] = "Extract 7Zip Archive Action";
  RunContext& ctx = run.ctx;
  Wow64RedirectionOff redirection(ctx);
  DirectExtractParams params;
  params.Archive = ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(1)));
  params.TargetFolder = ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(2)));
  // Not passed through ExpandPath, which would collapse a double backslash inside the password.
  params.Password = ExpandVariables(ctx.VariableStore, run.Param(4));
  params.AnswerFlag = TextToBool(run.Param(5));
  params.Flag1 = TextToBool(run.Param(6));
  const ExtractEnd end = run.host.Programs().DirectExtractMedia(params);
  if (end.stop_run) {
    run.ended = true;
    return;
  }
  // A worker the run gave up on left no result to write.
  if (!end.success) return;
  WriteResultVariable(ctx, run.Param(3), *end.success ? "SUCCESS" : end.error_text, kSource);
}

void StatementFindAllFiles(ScriptRun& run) {
  constexpr char kSource[] = "Find All Files Action";
  RunContext& ctx = run.ctx;
  Wow64RedirectionOff redirection(ctx);
  FindAllFilesParams params;
  params.Pattern = ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(1)));
  params.Recurse = TextToBool(run.Param(2));
  params.IncludeFolders = TextToBool(run.Param(3));
  const FindEnd end = run.host.Programs().FindAllFiles(params);
  if (end.stop_run) {
    run.ended = true;
    return;
  }
  // VariableName lets the script write FOUND or $FOUND$ for the same variable. An empty search
  // result still overwrites the old value.
  WriteResultVariable(ctx, VariableName(run.Param(4)), ToDelimitedText(end.found, '|'), kSource);
}

}  // namespace qex
