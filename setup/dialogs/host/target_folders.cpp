/*
 * Splits the target folder into the part that exists on disk and the part still to be created, and
 * words the folder edits from the two. ComputeTargetFolders refreshes both strings in the runtime,
 * while FolderEditText takes them as plain arguments and reads neither disk nor runtime.
 * ScaleGlassMargins stands apart and fits a form's glass frame to the screen.
 */
#include "setup/dialogs/host/target_folders.h"

#include <cmath>

#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/system/file_checks.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {

std::string DeepestExistingFolder(RunContext& ctx, std::string path) {
  while (!DirectoryExistsAnsi(*ctx.seams.file_system, path)) {
    std::string parent = ExtractFilePath(RemoveBackslash(path));
    // A root is its own parent, so without this break a missing drive would loop forever.
    if (parent == path) break;
    path = std::move(parent);
  }
  return path;
}

void ComputeTargetFolders(DialogRuntime& runtime) {
  runtime.TargetDirChosen.clear();
  runtime.TargetSubFolder.clear();
  if (!VariableExists(runtime.ctx.VariableStore, "TARGETDIR")) return;
  runtime.TargetDirChosen =
      ExpandPath(runtime.ctx, GetVariable(runtime.ctx.VariableStore, "TARGETDIR"));
  const std::string existing =
      AddBackslash(DeepestExistingFolder(runtime.ctx, runtime.TargetDirChosen));
  runtime.TargetSubFolder = runtime.TargetDirChosen;
  if (SameTextAscii(std::string_view(runtime.TargetSubFolder).substr(0, existing.size()),
                    existing)) {
    runtime.TargetSubFolder.erase(0, existing.size());
  }
}

std::string FolderEditText(std::string_view chosen, std::string_view sub_folder,
                           std::string_view folder) {
  if (folder.empty()) return "";
  const std::string target(chosen.empty() ? folder : chosen);
  const std::string lower_target = AsciiLowerCase(target);
  const std::string lower_folder = AsciiLowerCase(folder);
  // The added backslash keeps C:\Apps\X from counting as inside C:\App.
  const bool inside = lower_target == lower_folder ||
                      lower_target.starts_with(AddBackslash(lower_folder)) ||
                      (lower_folder.ends_with('\\') && lower_target.starts_with(lower_folder));
  if (inside) return target;
  return AddBackslash(folder) + std::string(sub_folder);
}

void ScaleGlassMargins(TPoolTemplate& form) {
  form.GlassExtended = true;
  const int dpi = form.Runtime().ctx.seams.system_info->ScreenDpi();
  if (dpi <= 0) return;
  TDialogComponent& model = form.Form().Form();
  for (const char* margin :
       {"GlassFrame.Bottom", "GlassFrame.Top", "GlassFrame.Left", "GlassFrame.Right"}) {
    // The result replaces the value it was read from, so a second call would scale again. At 120
    // DPI a margin of 10 gives 12.5, stored as 12.
    const double scaled = static_cast<double>(IntegerProperty(model, margin)) * dpi / 96.0;
    SetIntegerProperty(model, margin, static_cast<int>(std::nearbyint(scaled)));
  }
}

}  // namespace qex
