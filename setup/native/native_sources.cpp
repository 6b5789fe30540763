/*
 * Decides whether the setup's original files can be reached and, if not, asks the user for their
 * folder. A hit moves both the source root and the media root to the folder found; a miss leaves
 * both alone and puts the reason in the log and in LASTERROR.
 */
#include "setup/native/native_sources.h"

#include <optional>
#include <string>

#include "setup/debug_log/debug_log.h"
#include "setup/integration/taskbar/taskbar_state.h"
#include "setup/system/file_checks.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kSourceTag[] = "Native Engine Source Acquisition";

// The folder the user picked; nullopt when the user cancelled.
std::optional<std::string> AskForSources(RunContext& ctx) {
  // Lives until the function returns, so it spans the time the folder dialog is open.
  const ProgressPause pause = PauseTaskbarProgress(ctx, false);
  return ctx.seams.ui->BrowseForFolder(ctx.Messages.Text(Msg::kLocateSetupSources), "",
                                       ctx.DialogWindowHandle);
}

}  // namespace

bool AcquireNativeSources(RunContext& ctx) {
  const std::string& marker = ctx.MediaMarker;
  if (!TextToBool(GetVariable(ctx.VariableStore, "MAINTENANCE")) || ctx.Script.CacheMode == 2 ||
      FileExistsAnsi(*ctx.seams.file_system, ctx.SourceRoot + marker)) {
    return true;
  }
  if (!ctx.SilentMode) {
    while (std::optional<std::string> folder = AskForSources(ctx)) {
      const std::string root = AddBackslash(*folder);
      // The picked folder wins over its subfolder: "D:\Setup" is tried as "D:\Setup\", then as
      // "D:\Setup\data\". If neither holds the marker, the question comes again.
      for (const std::string& candidate : {root, root + "data\\"}) {
        if (!FileExistsAnsi(*ctx.seams.file_system, candidate + marker)) continue;
        ctx.SourceRoot = candidate;
        ctx.Prologue.MediaRoot = candidate;
        return true;
      }
    }
  }
  const std::string reason = ctx.Messages.Text(Msg::kSetupSourcesNotFound);
  ctx.Log.Write("Native engine: " + reason);
  SetVariable(ctx, "LASTERROR", reason, kSourceTag);
  return false;
}

}  // namespace qex
