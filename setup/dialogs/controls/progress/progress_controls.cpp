/*
 * Feeds progress bars, gauges and track bars with their numbers. Prepare gives a control its first
 * position from a variable, and RefreshProgress then updates bars and gauges during the run,
 * choosing by Tag between the run's own values and a variable named by the component's hint.
 * Refresh steps run inside GuardedProgress, so an exception from a bad number ends in the log and
 * a full control. The marquee is a flag in the form's control state, except on old systems, where
 * the position itself is moved.
 */
#include "setup/dialogs/controls/progress/progress_controls.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "setup/debug_log/debug_log.h"
#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/text/exceptions.h"
#include "setup/text/number_text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr int64_t kLargestBarValue = std::numeric_limits<int32_t>::max();

// Whole numbers only, as the track bar's position needs them.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text has to be used up, so "50%", " 50" and "+50" are all refused, as is a number
  // too large for an int.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// Narrows a value to the 32 bits a control takes. It throws on a larger one because a plain cast
// would silently give a wrong position; in a refresh step GuardedProgress catches this.
int ToBarValue(int64_t value) {
  if (value < std::numeric_limits<int32_t>::min() || value > kLargestBarValue) {
    throw EConvertError(std::to_string(value) + " is out of range for a progress control");
  }
  return static_cast<int>(value);
}

// $PROGRESS$ as a position from 0 to 100; a text that is no whole number gives 100.
void ProgressPosition(ControlBinder& binder, TDialogComponent& c, std::string_view property) {
  const std::string text = GetExpandedVariable(binder.Ctx().VariableStore, "$PROGRESS$");
  // An empty text leaves the position as it was designed.
  if (text.empty()) return;
  int position = 100;
  // Numbers outside the range go to its nearest end: "150" gives 100 and "-5" gives 0.
  if (std::optional<int> number = WholeNumber(text)) position = std::clamp(*number, 0, 100);
  SetIntegerProperty(c, property, position);
}

// Range 0..100 and the bound variable's number, each set only when it differs.
void BoundPercent(RunContext& ctx, TDialogComponent& c, const char* min, const char* max,
                  const char* position) {
  if (IntegerProperty(c, min) != 0) SetIntegerProperty(c, min, 0);
  if (IntegerProperty(c, max) != 100) SetIntegerProperty(c, max, 100);
  // The hint names the variable, so a control with the hint DISK shows the number in $DISK$.
  const std::string text = ExpandVariables(ctx.VariableStore, "$" + HintOf(c) + "$");
  const std::optional<int32_t> value = TryStrToInt(text);
  if (!value) throw EConvertError("'" + text + "' is not a valid integer value");
  if (IntegerProperty(c, position) != *value) SetIntegerProperty(c, position, *value);
}

// A failed progress step shows a full control.
template <typename Step>
void GuardedProgress(RunContext& ctx, TDialogComponent& c, const char* position, const char* max,
                     Step step) {
  try {
    step();
  } catch (const std::exception& error) {
    ctx.Log.Write(std::string("Progress control ") + c.Name() + ": " + error.what());
    // The maximum is read at this point, so if the step had already written a new one before it
    // failed, the control is full by that new maximum.
    SetIntegerProperty(c, position, IntegerProperty(c, max));
  }
}

// Tag 1 shows the run's progress (a marquee in marquee mode), Tag 100 its bound percentage.
class ProgressBarClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kProgressBar; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    if (Tag(c) == 1) ProgressPosition(binder, c, "Position");
  }
  void RefreshProgress(const ProgressUpdate& update, TDialogComponent& c) const override {
    RunContext& ctx = update.runtime.ctx;
    GuardedProgress(ctx, c, "Position", "Max", [&] {
      // A bar with any other Tag is not touched by a refresh.
      if (Tag(c) == 1) {
        Bar(update, c);
      } else if (Tag(c) == 100) {
        BoundPercent(ctx, c, "Min", "Max", "Position");
      }
    });
  }

 private:
  static void Bar(const ProgressUpdate& update, TDialogComponent& c) {
    RunContext& ctx = update.runtime.ctx;
    ControlState& state = update.form.State(c);
    if (ExpandVariables(ctx.VariableStore, "$PROGRESSMODE$") != "MARQUEE") {
      // The marquee has to be switched off once the run returns to real values. StateChanged is
      // called only when the flag really changes, not on every refresh.
      if (IsWindowsXPOrLater(ctx) && state.Marquee) {
        state.Marquee = false;
        update.form.StateChanged(c);
      }
      int64_t max = update.values.max;
      int64_t min = update.values.min;
      int64_t position = update.values.position;
      // Byte counts can exceed 32 bits, so all three values are divided alike and keep their
      // proportion. A maximum of 4294967296 becomes 4194304, and a position of 2147483648 becomes
      // 2097152, still half. From 2199023255552 upwards even the divided maximum is too large, and
      // ToBarValue throws.
      if (max > kLargestBarValue) {
        max /= 1024;
        min /= 1024;
        position /= 1024;
      }
      SetIntegerProperty(c, "Max", ToBarValue(max));
      SetIntegerProperty(c, "Min", ToBarValue(min));
      SetIntegerProperty(c, "Position", ToBarValue(position));
    } else if (IsWindowsXPOrLater(ctx)) {
      // Later refreshes find the flag set and do nothing, so a running marquee is not announced
      // again.
      if (!state.Marquee) {
        state.Marquee = true;
        update.form.StateChanged(c);
      }
    } else {
      // Before Windows XP the system has no marquee bar, so the position imitates one: it moves by
      // one at every tenth count and goes from Max back to Min. The counter belongs to the
      // runtime, so all bars refreshed in this way advance the same count.
      int& step = update.runtime.MarqueeStep;
      step = (step + 1) % 10;
      if (step == 0) {
        const int position = IntegerProperty(c, "Position");
        SetIntegerProperty(
            c, "Position",
            position + 1 > IntegerProperty(c, "Max") ? IntegerProperty(c, "Min") : position + 1);
      }
    }
  }
};

class GaugeClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kGauge; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    // Without a PROGRESS variable the gauge keeps its designed value.
    if (Tag(c) == 1 && VariableExists(binder.Ctx().VariableStore, "PROGRESS")) {
      ProgressPosition(binder, c, "Progress");
    }
  }
  void RefreshProgress(const ProgressUpdate& update, TDialogComponent& c) const override {
    RunContext& ctx = update.runtime.ctx;
    GuardedProgress(ctx, c, "Progress", "MaxValue", [&] {
      if (Tag(c) == 1) {
        SetIntegerProperty(c, "MaxValue", ToBarValue(update.values.max));
        SetIntegerProperty(c, "MinValue", ToBarValue(update.values.min));
        SetIntegerProperty(c, "Progress", ToBarValue(update.values.position));
      } else if (Tag(c) == 100) {
        BoundPercent(ctx, c, "MinValue", "MaxValue", "Progress");
      }
    });
  }
};

// The bound value is the position; one that is no whole number is an error.
class TrackBarClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kTrackBar; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", "TrackBar1Change");
    // A track bar without a bound value keeps its designed position.
    if (std::optional<std::string> value = binder.BoundValue(c)) {
      const std::optional<int> position = WholeNumber(*value);
      // Nothing here catches this exception, unlike in the refresh steps, so it reaches the caller
      // of Prepare.
      if (!position) throw Exception("'" + *value + "' is not a valid integer value");
      SetIntegerProperty(c, "Position", *position);
    }
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", "");
  }
};

// An up-down control adds no step of its own to preparing or refreshing; it names its view and
// asks for buffering on glass.
class UpDownClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kUpDown; }
  bool BufferedOnGlass() const override { return true; }
};

const ProgressBarClass kProgressBarClass{};
const GaugeClass kGaugeClass{};
const TrackBarClass kTrackBarClass{};
const UpDownClass kUpDownClass{};

}  // namespace

void DeclareProgressControls(ControlClassTable& table) {
  table.Declare("TProgressBar", kProgressBarClass);
  table.Declare("TGauge", kGaugeClass);
  table.Declare("TTrackBar", kTrackBarClass);
  table.Declare("TUpDown", kUpDownClass);
}

}  // namespace qex
