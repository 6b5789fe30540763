#include "setup/dialogs/controls/aero/aero_controls.h"

#include "setup/dialogs/controls/buttons/button_controls.h"
#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/controls/labels/label_controls.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// Tag 1 shows the progress text; Tags 2 to 6 the selected feature. Where glowing text cannot
// be drawn (no visual styles, or before Vista) the label is bold instead.
class GlowLabelClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kGlowLabel; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.Caption(c);
    if (Tag(c) == 1)
      SetProperty(c, "Caption", GetExpandedVariable(binder.Ctx().VariableStore, "$PROGRESSTEXT$"));
    if (!binder.Runtime().display.ThemesActive() || IsPreVistaWindows(binder.Ctx())) {
      SetProperty(c, "Font.Style", "[fsBold]");
    }
  }
  void RefreshProgress(const ProgressUpdate& update, TDialogComponent& c) const override {
    RefreshProgressText(update, c);
  }
  bool ShowsFeatureInfo() const override { return true; }
};

class PngImageClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kPngImage; }
};

// The Aero buttons draw their own background on glass. A back button is bound as a PNG button;
// progress refreshes give it its own handler.
const PushButtonClass kAeroButtonClass{
    {ControlView::kAeroButton, "AeroButton1Click", "AeroButton1Click", false, true}};
const PushButtonClass kAeroPngButtonClass{
    {ControlView::kPngButton, "AeroPngButton1Click", "AeroPngButton1Click", false, false}};
const PushButtonClass kAeroBackButtonClass{
    {ControlView::kBackButton, "AeroPngButton1Click", "AeroBackButton1Click", false, false}};
const GlowLabelClass kGlowLabelClass{};
const PngImageClass kAeroPngImageClass{};

}  // namespace

void DeclareAeroControls(ControlClassTable& table) {
  table.Declare("TAeroButton", kAeroButtonClass);
  table.Declare("TAeroPngButton", kAeroPngButtonClass);
  table.Declare("TAeroBackButton", kAeroBackButtonClass);
  table.Declare("TGlowLabel", kGlowLabelClass);
  table.Declare("TAeroPngImage", kAeroPngImageClass);
}

}  // namespace qex
