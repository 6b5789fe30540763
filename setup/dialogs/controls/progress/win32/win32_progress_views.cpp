/*
 * Shows progress bars, gauges, track bars and up-down controls through one view class, whose kind
 * chooses the window class, the property names and the messages. Values go from the component to
 * the window as a full set of minimum, maximum and position. Only a track bar sends a value back:
 * Scrolled stores the new position and then raises the form's Change. The kind is fixed at
 * construction, so the four constant objects can be shared between controls.
 */
#include "setup/dialogs/controls/progress/win32/win32_progress_views.h"

#include <commctrl.h>

#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/pool_template.h"
#include "setup/text/scoped_flag.h"

namespace qex {
namespace {

enum class RangeKind { kProgressBar, kGauge, kTrackBar, kUpDown };

// Progress bars and gauges (a progress bar's marquee as its state), track bars (moved by the
// user) and up-down controls: a range and a position.
class RangeWindow : public Win32ControlView {
 public:
  explicit RangeWindow(RangeKind kind) : kind_(kind) {}

  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    switch (kind_) {
      case RangeKind::kTrackBar:
        return {TRACKBAR_CLASSA,
                static_cast<DWORD>(
                    WS_TABSTOP |
                    (TextProperty(c, "Orientation") == "trVertical" ? TBS_VERT : TBS_HORZ)),
                0, ""};
      case RangeKind::kUpDown:
        return {UPDOWN_CLASSA, 0, 0, ""};
      // A gauge has no native window class of its own and uses a progress bar; the two differ in
      // their property names and in the marquee.
      default:
        return {PROGRESS_CLASSA, 0, 0, ""};
    }
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    // One name is enough, because ApplyProperty sends the range and the position together
    // whichever of its names it is given.
    ApplyProperty(dialog, control, "Max");
    ApplyState(dialog, control);
  }
  bool ApplyProperty(Win32ControlHost&, Win32Control& control,
                     const std::string& property) const override {
    if (property != "Position" && property != "Progress" && property != "Max" &&
        property != "Min") {
      return false;
    }
    const TDialogComponent& c = *control.component;
    HWND window = control.window;
    // A gauge calls its values MinValue, MaxValue and Progress, where the other kinds have Min,
    // Max and Position.
    const bool gauge = kind_ == RangeKind::kGauge;
    const int minimum = IntegerProperty(c, gauge ? "MinValue" : "Min");
    const int maximum = IntegerProperty(c, gauge ? "MaxValue" : "Max");
    const int position = IntegerProperty(c, gauge ? "Progress" : "Position");
    switch (kind_) {
      case RangeKind::kTrackBar:
        // The range goes first because the control holds a position within its current range: 150
        // sent while the range still ends at 100 would stay at 100. The two range messages do not
        // redraw; the position message does so once for all three.
        SendMessageA(window, TBM_SETRANGEMIN, FALSE, minimum);
        SendMessageA(window, TBM_SETRANGEMAX, FALSE, maximum);
        SendMessageA(window, TBM_SETPOS, TRUE, position);
        break;
      case RangeKind::kUpDown:
        SendMessageA(window, UDM_SETRANGE32, minimum, maximum);
        SendMessageA(window, UDM_SETPOS32, 0, position);
        break;
      default:
        SendMessageA(window, PBM_SETRANGE32, minimum, maximum);
        SendMessageA(window, PBM_SETPOS, position, 0);
        break;
    }
    return true;
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    if (kind_ != RangeKind::kProgressBar) return;
    const bool wanted = dialog.Form().State(*control.component).Marquee;
    const LONG_PTR style = GetWindowLongPtrA(control.window, GWL_STYLE);
    // Nothing is sent when the style already fits, so a running marquee does not start over each
    // time the state is applied.
    if (wanted == ((style & PBS_MARQUEE) != 0)) return;
    // The style has to be in place before the message below, which starts or stops the movement
    // with 100 milliseconds between steps.
    SetWindowLongPtrA(control.window, GWL_STYLE,
                      wanted ? style | PBS_MARQUEE : style & ~PBS_MARQUEE);
    SendMessageA(control.window, PBM_SETMARQUEE, wanted, 100);
  }
  void Scrolled(Win32ControlHost& dialog, Win32Control& control) const override {
    if (kind_ != RangeKind::kTrackBar) return;
    {
      // The window already shows this position, so it is written to the model under the syncing
      // flag. The flag falls before Change, so handlers do not run under it.
      const ScopedFlag syncing(dialog.Syncing());
      SetIntegerProperty(*control.component, "Position",
                         static_cast<int>(SendMessageA(control.window, TBM_GETPOS, 0, 0)));
    }
    dialog.Form().Change(*control.component);
  }

 private:
  RangeKind kind_;
};

const RangeWindow kProgressBarWindow{RangeKind::kProgressBar};
const RangeWindow kGaugeWindow{RangeKind::kGauge};
const RangeWindow kTrackBarWindow{RangeKind::kTrackBar};
const RangeWindow kUpDownWindow{RangeKind::kUpDown};

}  // namespace

// Gives the shared view object for a range control, which the caller must not delete, or null for
// a view of another group.
const Win32ControlView* Win32ProgressView(ControlView view) {
  switch (view) {
    case ControlView::kProgressBar:
      return &kProgressBarWindow;
    case ControlView::kGauge:
      return &kGaugeWindow;
    case ControlView::kTrackBar:
      return &kTrackBarWindow;
    case ControlView::kUpDown:
      return &kUpDownWindow;
    default:
      return nullptr;
  }
}

}  // namespace qex
