/*
 * Reads the user's cancel flag first and then spreads one set of progress values over the taskbar
 * button, the controls of the displayed dialog and the dialog rules, in that order.
 * UpdateProgressDialog gathers the values from its arguments or from the progress variables, and a
 * ProgressRefresh made for the single call passes them on. Every early return still hands back the
 * cancel flag read at the start.
 */
#include "setup/dialogs/runtime/progress_display.h"

#include <algorithm>
#include <string>

#include "setup/actions/workers/progress_delegate.h"
#include "setup/dialogs/controls/control_class.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/rules/dialog_rules.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/text/number_text.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

class ProgressRefresh {
 public:
  ProgressRefresh(DialogRuntime& runtime, const ProgressValues& values)
      : runtime_(runtime), ctx_(runtime.ctx), values_(values) {}

  void Taskbar() {
    platform::Taskbar& taskbar = *ctx_.seams.taskbar;
    if (!IsWindows7OrLater(ctx_) || !taskbar.Ready()) return;
    const platform::WindowHandle window = ctx_.DialogWindowHandle;
    const std::string mode = GetVariable(ctx_.VariableStore, "PROGRESSMODE");
    if (mode != "MARQUEE") {
      // ERROR and PAUSE come through here too: the state becomes normal, the value is set, and the
      // checks at the end replace the state. PAUSE with 4 of 8 gives normal, value 4/8, then
      // paused.
      taskbar.SetProgressState(window, platform::TaskbarProgress::kNormal);
      if (SameTextAscii(GetVariable(ctx_.VariableStore, "CUSTOM_TASKBAR_PROGRESS_ENABLED"),
                        "TRUE")) {
        const auto percent =
            TryStrToInt(GetVariable(ctx_.VariableStore, "CUSTOM_TASKBAR_PROGRESS_PERCENT"));
        const auto max =
            TryStrToInt(GetVariable(ctx_.VariableStore, "CUSTOM_TASKBAR_PROGRESS_MAX"));
        // The script's own value: a value that is not a whole number leaves the button alone.
        if (percent && max && *percent >= 0 && *max >= 0) {
          taskbar.SetProgressValue(window, static_cast<uint64_t>(*percent),
                                   static_cast<uint64_t>(*max));
        }
      } else {
        // Negative numbers become 0 before the cast, since -1 would otherwise turn into
        // 18446744073709551615.
        taskbar.SetProgressValue(window,
                                 static_cast<uint64_t>(std::max<int64_t>(values_.position, 0)),
                                 static_cast<uint64_t>(std::max<int64_t>(values_.max, 0)));
      }
    } else {
      taskbar.SetProgressState(window, platform::TaskbarProgress::kIndeterminate);
    }
    if (mode == "ERROR") taskbar.SetProgressState(window, platform::TaskbarProgress::kError);
    if (mode == "PAUSE") taskbar.SetProgressState(window, platform::TaskbarProgress::kPaused);
  }

  void Controls(TPoolTemplate& form) {
    const ProgressUpdate update{runtime_, form, values_};
    for (const auto& owned : form.Form().Components()) {
      TDialogComponent& c = *owned;
      if (c.Name() == "cmpFormDesigner") continue;
      form.ClassOf(c).RefreshProgress(update, c);
    }
  }

 private:
  DialogRuntime& runtime_;
  RunContext& ctx_;
  // Only a reference, so the values must outlive this object; the caller keeps both as locals of
  // one call.
  const ProgressValues& values_;
};

}  // namespace

bool UpdateProgressDialog(DialogRuntime& runtime, std::string_view Text, bool SyncCancel,
                          int64_t Position, int64_t Max, int64_t Min) {
  RunContext& ctx = runtime.ctx;
  const bool cancelled = TextToBool(ReadLocked(ctx.VariableStore, "Quib_IsCancelled"));
  // Copied before the silent check, so workers learn of a cancel request in silent runs too.
  if (SyncCancel) WriteLocked(ctx.VariableStore, "Quib_thCancelled", BoolToText(cancelled));
  if (ctx.SilentMode) return cancelled;
  ProgressValues values{std::string(Text), Position, Max, Min};
  // In this case the numbers passed as arguments are ignored.
  if (Text == kProgressFromVariables) {
    values.text = ReadLocked(ctx.VariableStore, "Quib_thProgressText");
    values.position = ProgressNumber(ReadLocked(ctx.VariableStore, "Quib_thProgress"));
    values.max = ProgressNumber(ReadLocked(ctx.VariableStore, "Quib_thMax"));
    values.min = ProgressNumber(ReadLocked(ctx.VariableStore, "Quib_thMin"));
  }
  if (runtime.DisplayedDialogKey.empty()) return cancelled;
  TPoolTemplate* form = runtime.FindDialog(runtime.DisplayedDialogKey);
  if (form == nullptr) return cancelled;
  ProgressRefresh refresh(runtime, values);
  refresh.Taskbar();
  refresh.Controls(*form);
  // Rules run last, so they are applied to controls that already show the new values.
  ApplyDialogRules(ctx, form->Form());
  return cancelled;
}

}  // namespace qex
