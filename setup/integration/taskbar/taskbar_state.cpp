/*
 * Drives the taskbar button from state kept in the run context. Requests are remembered before the
 * readiness check, so one made too early can be shown later by a restore. PROGRESSMODE changes
 * only when the taskbar is ready, and the button's progress state is then derived from it.
 */
#include "setup/integration/taskbar/taskbar_state.h"

namespace qex {
namespace {

// Windows 7 and later with the taskbar list created.
bool TaskbarReady(const platform::Platform& seams) {
  platform::OsVersion version = seams.system_info->Version();
  // Version 6.0 fails, 6.1 passes, and 10.0 passes on its major number alone.
  bool windows7 = version.major > 6 || (version.major == 6 && version.minor >= 1);
  return seams.system_info->IsWindowsNT() && windows7 && seams.taskbar->Ready();
}

platform::TaskbarProgress ProgressStateOf(const std::string& mode) {
  if (mode == "MARQUEE") return platform::TaskbarProgress::kIndeterminate;
  if (mode == "ERROR") return platform::TaskbarProgress::kError;
  if (mode == "PAUSE") return platform::TaskbarProgress::kPaused;
  return platform::TaskbarProgress::kNormal;
}

}  // namespace

void SetTaskbarOverlayIcon(RunContext& ctx, bool show, bool restore) {
  if (restore) {
    show = ctx.Taskbar.OverlayShown;
  } else {
    ctx.Taskbar.OverlayShown = show;
  }
  if (!TaskbarReady(ctx.seams)) return;
  ctx.seams.taskbar->SetOverlayIcon(ctx.DialogWindowHandle, show,
                                    ctx.VariableStore.GetValue("TITLE"));
}

void SetProgressPause(RunContext& ctx, bool pause, bool as_error, bool restore) {
  TaskbarMemory& memory = ctx.Taskbar;
  if (restore) {
    pause = memory.Pause;
    as_error = memory.AsError;
  } else {
    memory.Pause = pause;
    memory.AsError = as_error;
  }
  if (!TaskbarReady(ctx.seams)) return;
  TVariableManager& store = ctx.VariableStore;
  if (pause) {
    // Saves the mode only when a pause begins. With MARQUEE, then PAUSE, then ERROR, a second save
    // would store "PAUSE" and the resume could not return to MARQUEE.
    if (!memory.Paused) {
      memory.SavedProgressMode = store.GetValue("PROGRESSMODE");
      memory.Paused = true;
    }
    store.SetValue("PROGRESSMODE", as_error ? "ERROR" : "PAUSE");
  } else if (memory.Paused) {
    // Only a pause in force is undone: the script's own mode is left alone otherwise.
    store.SetValue("PROGRESSMODE", memory.SavedProgressMode);
    memory.Paused = false;
  }
  ctx.seams.taskbar->SetProgressState(ctx.DialogWindowHandle,
                                      ProgressStateOf(store.GetValue("PROGRESSMODE")));
}

ProgressPause PauseTaskbarProgress(RunContext& ctx, bool as_error) {
  // The callback holds the context by reference, so the context must outlive the returned scope.
  return ProgressPause(
      [&ctx](bool pause, bool error) { SetProgressPause(ctx, pause, error, false); }, as_error);
}

}  // namespace qex
