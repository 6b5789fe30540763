/*
 * Makes sure the package file can be reached, asking the user for its folder when maintenance or a
 * patch needs it. The expected folder is tried first; if the file is not there and the run needs
 * it, the folder found becomes ctx.SourceRoot. A false result means the sources were needed and
 * not found.
 */
#include "setup/statements/install/setup_sources.h"

#include "setup/debug_log/debug_log.h"
#include "setup/integration/taskbar/taskbar_state.h"
#include "setup/run/engine_cache.h"
#include "setup/system/file_checks.h"
#include "setup/system/shell_folder_paths.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// The folder, or its data\ subfolder, that holds the package file; empty for neither.
std::string SourceFolderIn(platform::FileSystem& fs, const std::string& picked,
                           const std::string& file) {
  const std::string folder = AddBackslash(picked);
  if (FileExistsAnsi(fs, folder + file)) return folder;
  if (FileExistsAnsi(fs, folder + "data\\" + file)) return folder + "data\\";
  return "";
}

// Asks until the user picks a folder with the sources or cancels; a silent run tests the data
// folder once.
std::string AskForSources(RunContext& ctx, const std::string& file) {
  if (ctx.SilentMode) return SourceFolderIn(*ctx.seams.file_system, ctx.SourceRoot, file);
  const ProgressPause pause = PauseTaskbarProgress(ctx, false);
  for (;;) {
    std::string picked;
    if (!BrowseForFolder(*ctx.seams.ui, ctx.Messages.Text(Msg::kLocateSetupSources), "", picked,
                         ctx.DialogWindowHandle)) {
      return "";
    }
    std::string accepted = SourceFolderIn(*ctx.seams.file_system, picked, file);
    // A folder without the file opens the dialog again, with no limit on attempts.
    if (!accepted.empty()) return accepted;
  }
}

}  // namespace

bool LocateSetupSources(ScriptRun& run, bool patch, bool install) {
  RunContext& ctx = run.ctx;
  const std::string file = ExtractFileName(ctx.Prologue.InstallerPackagePath);
  const bool cache_mode_3 = ctx.Script.CacheMode == 3;
  std::string installed = InstalledSetupFolder(ctx);
  // In cache mode 3 the installed copy counts; if it lacks the file but the source folder has it,
  // the source folder stands in and the check below succeeds.
  if (cache_mode_3 && !FileExistsAnsi(*ctx.seams.file_system, installed + file) &&
      FileExistsAnsi(*ctx.seams.file_system, ctx.SourceRoot + file)) {
    installed = ctx.SourceRoot;
  }
  if (FileExistsAnsi(*ctx.seams.file_system, (cache_mode_3 ? installed : ctx.SourceRoot) + file))
    return true;
  const bool maintenance = TextToBool(GetVariable(ctx.VariableStore, "MAINTENANCE"));
  // A plain first install passes here with true, as does maintenance that neither patches nor
  // installs; a patch in cache mode 1 goes on to ask.
  if (!((maintenance || patch) && ctx.Script.CacheMode != 2 && (patch || install))) return true;
  const std::string accepted = AskForSources(ctx, file);
  if (accepted.empty()) return false;
  ctx.Log.Write("Setup sources found in " + accepted);
  ctx.SourceRoot = accepted;
  return true;
}

}  // namespace qex
