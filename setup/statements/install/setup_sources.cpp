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
std::string SourceFolderIn(RunContext& ctx, const std::string& picked, const std::string& file) {
  const std::string folder = AddBackslash(picked);
  if (FileExistsAnsi(ctx, folder + file)) return folder;
  if (FileExistsAnsi(ctx, folder + "data\\" + file)) return folder + "data\\";
  return "";
}

// Asks until the user picks a folder with the sources or cancels; a silent run tests the data
// folder once.
std::string AskForSources(RunContext& ctx, const std::string& file) {
  if (ctx.SilentMode) return SourceFolderIn(ctx, ctx.SourceRoot, file);
  const ProgressPause pause = PauseTaskbarProgress(ctx, false);
  for (;;) {
    std::string picked;
    if (!BrowseForFolder(ctx, ctx.Messages.Text(Msg::kLocateSetupSources), "", picked,
                         ctx.DialogWindowHandle)) {
      return "";
    }
    std::string accepted = SourceFolderIn(ctx, picked, file);
    if (!accepted.empty()) return accepted;
  }
}

}  // namespace

std::string InstalledSetupFolder(RunContext& ctx) {
  const bool machine =
      TextToBool(GetVariable(ctx, "ALLUSERS")) || !ctx.seams.system_info->IsWindowsNT();
  const platform::RootKey root =
      machine ? platform::RootKey::kLocalMachine : platform::RootKey::kCurrentUser;
  std::string folder =
      InstalledFolderOf(ReadUninstallCommand(ctx, root, GetVariable(ctx, "TITLE")));
  if (!ctx.FolderOverride.empty()) folder = AddBackslash(ctx.FolderOverride);
  return folder;
}

std::string InstalledFolderOf(const std::string& uninstall_command) {
  std::string command = uninstall_command;
  const size_t first = command.find('"');
  if (first != std::string::npos) {
    command.erase(first, 1);
    const size_t next = command.find('"', first);
    if (next != std::string::npos) command.erase(next);
  }
  if (command.empty()) return "";
  return AddBackslash(ExtractFilePath(command));
}

bool LocateSetupSources(ScriptRun& run, bool patch, bool install) {
  RunContext& ctx = run.ctx;
  const std::string file = ExtractFileName(ctx.Prologue.InstallerPackagePath);
  const bool cache_mode_3 = ctx.Script.CacheMode == 3;
  std::string installed = InstalledSetupFolder(ctx);
  if (cache_mode_3 && !FileExistsAnsi(ctx, installed + file) &&
      FileExistsAnsi(ctx, ctx.SourceRoot + file)) {
    installed = ctx.SourceRoot;
  }
  if (FileExistsAnsi(ctx, (cache_mode_3 ? installed : ctx.SourceRoot) + file)) return true;
  const bool maintenance = TextToBool(GetVariable(ctx, "MAINTENANCE"));
  if (!((maintenance || patch) && ctx.Script.CacheMode != 2 && (patch || install))) return true;
  const std::string accepted = AskForSources(ctx, file);
  if (accepted.empty()) return false;
  WriteDebugLog(ctx, "Setup sources found in " + accepted);
  ctx.SourceRoot = accepted;
  return true;
}

}  // namespace qex
