#include "setup/dialogs/runtime/dialog_sequence.h"

#include "platform/ui.h"
#include "setup/debug_log/debug_log.h"

namespace qex {

namespace {

// A key that names no loaded dialog: "Hide Dialog" hides only the displayed one.
constexpr char kHideKey[] = "temp";

// Keeps the dialog window on screen (if any) from redrawing while the next dialog is bound.
class WindowUpdateLock {
 public:
  WindowUpdateLock(RunContext& ctx, platform::WindowHandle window)
      : ui_(*ctx.seams.ui), locked_(window != 0) {
    if (locked_ && !ui_.LockWindowUpdate(window)) {
      locked_ = false;
      ctx.Log.Write("Could not lock the updates of window " + std::to_string(window));
    }
  }
  WindowUpdateLock(const WindowUpdateLock&) = delete;
  WindowUpdateLock& operator=(const WindowUpdateLock&) = delete;
  ~WindowUpdateLock() {
    if (locked_) ui_.UnlockWindowUpdate();
  }

 private:
  platform::Ui& ui_;
  bool locked_;
};

}  // namespace

int DialogSequence::DisplayDialog(int statement_index, DialogDisplayMode mode,
                                  std::string& custom_result) {
  const std::string key = std::to_string(statement_index);
  last_displayed_ = key;
  if (!pending_.empty()) {
    const std::string previous = std::move(pending_);
    pending_.clear();
    runtime_.UnprepareDialog(previous);
  }
  {
    WindowUpdateLock lock(runtime_.ctx, runtime_.ctx.DialogWindowHandle);
    runtime_.PrepareDialog(key);
  }
  const bool modal = mode != DialogDisplayMode::kModeless;
  const int result = runtime_.DisplayDialog(key, custom_result, modal);
  if (!modal) {
    // A silent run shows no window: its answer (6) is no handle.
    runtime_.ctx.DialogWindowHandle =
        runtime_.ctx.SilentMode ? 0 : static_cast<platform::WindowHandle>(result);
    return 0;
  }
  if (mode == DialogDisplayMode::kModal) runtime_.ctx.DialogWindowHandle = 0;
  pending_ = key;
  return result;
}

void DialogSequence::HideDialog() {
  runtime_.HideDialog(kHideKey);
  if (!last_displayed_.empty()) {
    pending_ = std::move(last_displayed_);
    last_displayed_.clear();
  }
  runtime_.ctx.DialogWindowHandle = 0;
}

}  // namespace qex
