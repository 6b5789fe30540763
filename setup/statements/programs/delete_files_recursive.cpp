#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "setup/debug_log/debug_log.h"
#include "setup/statements/programs/program_handlers.h"
#include "setup/statements/programs/protected_folders.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {

void StatementDeleteFilesRecursive(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  Wow64RedirectionOff redirection(ctx);
  const std::string pattern = ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(1)));
  const std::string folder = ExtractFilePath(pattern);
  if (const std::optional<std::string> reason = RefusedDeletionReason(ctx.seams, folder)) {
    ctx.Log.Write("Delete Files Recursive refused " + pattern + ": " + *reason);
    return;
  }
  const FindAllFilesParams params{
      AddBackslash(*NormalizedAbsolutePath(folder)) + ExtractFileName(pattern), true, true};
  platform::FileSystem& fs = *ctx.seams.file_system;
  ProgramWorkers& programs = run.host.Programs();
  // Each pass deletes what it can, files before the folders that held them (the listing has a
  // folder after its contents); the deletion ends with the first pass that changed nothing.
  std::vector<std::string> entries = programs.ListFilesAndFolders(params);
  for (;;) {
    const size_t count = entries.size();
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
      fs.SetAttributes(*entry, platform::kFileAttributeNormal);
      fs.RemoveFile(*entry);
    }
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
      fs.RemoveFolder(*entry);
    }
    entries = programs.ListFilesAndFolders(params);
    if (entries.size() == count) return;
  }
}

}  // namespace qex
