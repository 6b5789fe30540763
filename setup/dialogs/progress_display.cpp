/*
 * Shows one progress report on the taskbar button and in the controls of the displayed dialog, and
 * returns whether the run is cancelled. UpdateProgressDialog takes the text and numbers from its
 * arguments or from shared variables and hands them to ProgressRefresh, which does the taskbar
 * first and the form second. The dialog rules run last, so their conditions see the property
 * values just written. A progress control whose numbers cannot be shown is logged and drawn full
 * without stopping the others.
 */
#include "setup/dialogs/progress_display.h"

#include <algorithm>
#include <limits>
#include <string>

#include "setup/actions/workers/progress_delegate.h"
#include "setup/debug_log/debug_log.h"
#include "setup/dialogs/control_access.h"
#include "setup/dialogs/dialog_rules.h"
#include "setup/dialogs/dialog_runtime.h"
#include "setup/text/exceptions.h"
#include "setup/text/number_text.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr int64_t kLargestBarValue = std::numeric_limits<int32_t>::max();

struct ProgressValues {
  std::string text;
  int64_t position = 0;
  int64_t max = 0;
  int64_t min = 0;
};

// The click handler each clickable class is bound to when its dialog is prepared.
const char* ClickHandler(const TDialogComponent& c) {
  // The first match wins, so a class must be tested before any class it descends from.
  if (c.InheritsFrom("TAeroBackButton")) return "AeroBackButton1Click";
  if (c.InheritsFrom("TAeroPngButton")) return "AeroPngButton1Click";
  if (c.InheritsFrom("TAeroButton")) return "AeroButton1Click";
  if (c.InheritsFrom("TLabel")) return "Label1Click";
  if (c.InheritsFrom("TButton") || c.InheritsFrom("TRzBmpButton")) return "Button1Click";
  return nullptr;
}

int ToInt(int64_t value) {
  // Throws instead of narrowing, since 3000000000 would wrap to a negative position; Guarded
  // catches the exception and fills the control.
  if (value < std::numeric_limits<int32_t>::min() || value > kLargestBarValue) {
    throw EConvertError(std::to_string(value) + " is out of range for a progress control");
  }
  return static_cast<int>(value);
}

class ProgressRefresh {
 public:
  ProgressRefresh(DialogRuntime& runtime, const ProgressValues& values)
      : runtime_(runtime), ctx_(runtime.ctx), values_(values) {}

  void Taskbar() {
    platform::Taskbar& taskbar = *ctx_.seams.taskbar;
    if (!IsWindows7OrLater(ctx_) || !taskbar.Ready()) return;
    const platform::WindowHandle window = ctx_.DialogWindowHandle;
    const std::string mode = GetVariable(ctx_, "PROGRESSMODE");
    // Every mode except MARQUEE, so ERROR and PAUSE too, first gets the normal state and a value.
    // The two checks at the end then change only the state.
    if (mode != "MARQUEE") {
      taskbar.SetProgressState(window, platform::TaskbarProgress::kNormal);
      if (SameTextAscii(GetVariable(ctx_, "CUSTOM_TASKBAR_PROGRESS_ENABLED"), "TRUE")) {
        const auto percent = TryStrToInt(GetVariable(ctx_, "CUSTOM_TASKBAR_PROGRESS_PERCENT"));
        const auto max = TryStrToInt(GetVariable(ctx_, "CUSTOM_TASKBAR_PROGRESS_MAX"));
        // The script's own value: a value that is not a whole number leaves the button alone.
        if (percent && max && *percent >= 0 && *max >= 0) {
          taskbar.SetProgressValue(window, static_cast<uint64_t>(*percent),
                                   static_cast<uint64_t>(*max));
        }
      } else {
        // Negative numbers become 0 here, because the unsigned cast would turn -1 into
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
    for (const auto& owned : form.Form().Components()) {
      TDialogComponent& c = *owned;
      if (c.Name() == "cmpFormDesigner") continue;
      if (const char* handler = ClickHandler(c)) {
        SetProperty(c, "OnClick", handler);
        runtime_.RefreshControlCaption(c, form.Hint());
      }
      if (c.InheritsFrom("TPanel") || c.InheritsFrom("TTabSheet")) {
        runtime_.RefreshControlCaption(c, form.Hint());
      }
      if (c.InheritsFrom("TGlowLabel") || c.InheritsFrom("TStaticText")) {
        if (Tag(c) == 1) {
          SetProperty(c, "Caption", values_.text);
        } else {
          runtime_.RefreshControlCaption(c, form.Hint());
        }
      }
      if (c.InheritsFrom("TProgressBar")) Guarded(c, "Position", "Max", [&] { Bar(form, c); });
      if (c.InheritsFrom("TGauge")) Guarded(c, "Progress", "MaxValue", [&] { Gauge(c); });
    }
  }

 private:
  // A failed progress step shows a full control.
  template <typename Step>
  void Guarded(TDialogComponent& c, const char* position, const char* max, Step step) {
    // The failure ends here, so the loop in Controls reaches the next component. The maximum is
    // read after the step, so a maximum the step had already written is the one the control fills
    // to.
    try {
      step();
    } catch (const std::exception& error) {
      ctx_.Log.Write(std::string("Progress control ") + c.Name() + ": " + error.what());
      SetIntegerProperty(c, position, IntegerProperty(c, max));
    }
  }

  void Bar(TPoolTemplate& form, TDialogComponent& c) {
    if (Tag(c) == 1) {
      ControlState& state = form.State(c);
      if (ExpandVariables(ctx_, "$PROGRESSMODE$") != "MARQUEE") {
        if (IsWindowsXPOrLater(ctx_) && state.Marquee) {
          state.Marquee = false;
          form.StateChanged(c);
        }
        int64_t max = values_.max;
        int64_t min = values_.min;
        int64_t position = values_.position;
        // Dividing all three by 1024 keeps the proportion: max 4294967296 with position 1073741824
        // becomes 4194304 and 1048576, still a quarter. The division happens once, so a max of
        // 2199023255552 or more remains too large and ToInt throws.
        if (max > kLargestBarValue) {
          max /= 1024;
          min /= 1024;
          position /= 1024;
        }
        SetIntegerProperty(c, "Max", ToInt(max));
        SetIntegerProperty(c, "Min", ToInt(min));
        SetIntegerProperty(c, "Position", ToInt(position));
      } else if (IsWindowsXPOrLater(ctx_)) {
        if (!state.Marquee) {
          state.Marquee = true;
          form.StateChanged(c);
        }
      } else {
        // Before Windows XP the bar is stepped by hand: nine calls only count, the tenth moves it
        // by one, and a move past Max restarts at Min. The counter lives in the runtime because a
        // new ProgressRefresh is made for each report.
        runtime_.MarqueeStep = (runtime_.MarqueeStep + 1) % 10;
        if (runtime_.MarqueeStep == 0) {
          const int position = IntegerProperty(c, "Position");
          SetIntegerProperty(
              c, "Position",
              position + 1 > IntegerProperty(c, "Max") ? IntegerProperty(c, "Min") : position + 1);
        }
      }
    } else if (Tag(c) == 100) {
      BoundPercent(c, "Min", "Max", "Position");
    }
  }

  void Gauge(TDialogComponent& c) {
    if (Tag(c) == 1) {
      // There is no scaling as in Bar: a maximum above 2147483647 throws before anything is
      // written, and Guarded fills the gauge to its previous MaxValue.
      SetIntegerProperty(c, "MaxValue", ToInt(values_.max));
      SetIntegerProperty(c, "MinValue", ToInt(values_.min));
      SetIntegerProperty(c, "Progress", ToInt(values_.position));
    } else if (Tag(c) == 100) {
      BoundPercent(c, "MinValue", "MaxValue", "Progress");
    }
  }

  // Range 0..100 and the bound variable's number, each set only when it differs.
  void BoundPercent(TDialogComponent& c, const char* min, const char* max, const char* position) {
    // The range is set before the number is parsed, so text that is not a number leaves the
    // control at 100 of 100.
    if (IntegerProperty(c, min) != 0) SetIntegerProperty(c, min, 0);
    if (IntegerProperty(c, max) != 100) SetIntegerProperty(c, max, 100);
    // The control's hint names the variable: a hint of COPIED reads $COPIED$.
    const std::string text = ExpandVariables(ctx_, "$" + HintOf(c) + "$");
    const std::optional<int32_t> value = TryStrToInt(text);
    if (!value) throw EConvertError("'" + text + "' is not a valid integer value");
    if (IntegerProperty(c, position) != *value) SetIntegerProperty(c, position, *value);
  }

  DialogRuntime& runtime_;
  RunContext& ctx_;
  // Held by reference, so the values must outlive this object.
  const ProgressValues& values_;
};

}  // namespace

bool UpdateProgressDialog(DialogRuntime& runtime, std::string_view Text, bool SyncCancel,
                          int64_t Position, int64_t Max, int64_t Min) {
  RunContext& ctx = runtime.ctx;
  // Read once at the start and returned from every exit, so a cancel that arrives during the
  // refresh is not in this call's result.
  const bool cancelled = TextToBool(ReadLocked(ctx, "Quib_IsCancelled"));
  if (SyncCancel) WriteLocked(ctx, "Quib_thCancelled", BoolToText(cancelled));
  if (ctx.SilentMode) return cancelled;
  ProgressValues values{std::string(Text), Position, Max, Min};
  // This marker text means the caller's numbers are ignored and all four values come from the
  // variables.
  if (Text == kProgressFromVariables) {
    values.text = ReadLocked(ctx, "Quib_thProgressText");
    values.position = ProgressNumber(ReadLocked(ctx, "Quib_thProgress"));
    values.max = ProgressNumber(ReadLocked(ctx, "Quib_thMax"));
    values.min = ProgressNumber(ReadLocked(ctx, "Quib_thMin"));
  }
  // With no dialog on display the taskbar is left alone too.
  if (runtime.DisplayedDialogKey.empty()) return cancelled;
  TPoolTemplate* form = runtime.FindDialog(runtime.DisplayedDialogKey);
  if (form == nullptr) return cancelled;
  ProgressRefresh refresh(runtime, values);
  refresh.Taskbar();
  refresh.Controls(*form);
  ApplyDialogRules(ctx, form->Form());
  return cancelled;
}

}  // namespace qex
