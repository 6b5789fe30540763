#include "setup/dialogs/controls/aero/aero_controls.h"

#include "setup/dialogs/controls/aero/aero_looks.h"
#include "setup/dialogs/controls/aero/on_glass.h"
#include "setup/dialogs/controls/buttons/button_controls.h"
#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/controls/labels/label_controls.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

ControlBounds BoundsOf(const TDialogComponent& c) {
  return {IntegerProperty(c, "Left"), IntegerProperty(c, "Top"), IntegerProperty(c, "Width"),
          IntegerProperty(c, "Height")};
}

void SetBounds(TDialogComponent& c, const ControlBounds& bounds) {
  SetIntegerProperty(c, "Left", bounds.left);
  SetIntegerProperty(c, "Top", bounds.top);
  SetIntegerProperty(c, "Width", bounds.width);
  SetIntegerProperty(c, "Height", bounds.height);
}

int GlowMarginOf(const TDialogComponent& c) {
  return GlowMargin(BooleanProperty(c, "Glow"), IntegerProperty(c, "GlowSize"));
}

// The font styles with bold added (a set's text lists its members in the type's order, bold
// first).
std::string WithBold(const std::string& styles) {
  if (styles.find("fsBold") != std::string::npos) return styles;
  const std::string members = styles.size() >= 2 ? styles.substr(1, styles.size() - 2) : "";
  return members.empty() ? "[fsBold]" : "[fsBold," + members + "]";
}

// A glowing label's bounds reach the glow margin beyond the plain label on every side: when it
// starts or stops glowing or its glow changes size, the margin added before is taken off and
// the new one added. Tag 1 shows the progress text; Tags 2 to 6 the selected feature. Where
// glowing text cannot be drawn (no visual styles, or before Vista) a glowing label is bold
// instead.
class GlowLabelClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kGlowLabel; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.Caption(c);
    if (Tag(c) == 1)
      SetProperty(c, "Caption", GetExpandedVariable(binder.Ctx().VariableStore, "$PROGRESSTEXT$"));
    if (GlowMarginOf(c) > 0 &&
        (!binder.Runtime().display.ThemesActive() || IsPreVistaWindows(binder.Ctx()))) {
      SetProperty(c, "Font.Style", WithBold(TextProperty(c, "Font.Style")));
    }
  }
  void RefreshProgress(const ProgressUpdate& update, TDialogComponent& c) const override {
    RefreshProgressText(update, c);
  }
  bool ShowsFeatureInfo() const override { return true; }
  void Loaded(TPoolTemplate& form, TDialogComponent& c) const override { FitGlow(form, c); }
  void PropertyChanged(TPoolTemplate& form, TDialogComponent& c,
                       const std::string& property) const override {
    if (property == "Glow" || property == "GlowSize") FitGlow(form, c);
  }

 private:
  static void FitGlow(TPoolTemplate& form, TDialogComponent& c) {
    int& added = form.State(c).GlowMarginAdded;
    const int margin = GlowMarginOf(c);
    if (margin == added) return;
    const int before = added;
    added = margin;
    SetBounds(c, RemarginBounds(BoundsOf(c), before, margin));
  }
};

class PngImageClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kPngImage; }
};

// The Aero buttons draw their own background on glass: they are buffered exactly when they are
// not on glass, decided once the dialog file is read (their parent never changes afterwards).
class AeroPushButtonClass : public PushButtonClass {
 public:
  using PushButtonClass::PushButtonClass;
  void Loaded(TPoolTemplate& form, TDialogComponent& c) const override {
    UpdateDoubleBuffered(form, c, SystemGlassFacts(form.Runtime()));
  }
};

// A back button is bound as a PNG button; progress refreshes give it its own handler.
const AeroPushButtonClass kAeroButtonClass{
    {ControlView::kAeroButton, "AeroButton1Click", "AeroButton1Click", false, true}};
const AeroPushButtonClass kAeroPngButtonClass{
    {ControlView::kPngButton, "AeroPngButton1Click", "AeroPngButton1Click", false, false}};
const AeroPushButtonClass kAeroBackButtonClass{
    {ControlView::kBackButton, "AeroPngButton1Click", "AeroBackButton1Click", false, false}};
const GlowLabelClass kGlowLabelClass{};
const PngImageClass kAeroPngImageClass{};

}  // namespace

void FitGlowLabelToText(TPoolTemplate& form, TDialogComponent& label, int text_width,
                        int text_height) {
  if (!BooleanProperty(label, "AutoSize")) return;
  const ControlBounds bounds =
      AutoSizedBounds(BoundsOf(label), form.State(label).GlowMarginAdded, text_width, text_height,
                      TextProperty(label, "Alignment") == "taRightJustify");
  if (bounds != BoundsOf(label)) SetBounds(label, bounds);
}

void DeclareAeroControls(ControlClassTable& table) {
  table.Declare("TAeroButton", kAeroButtonClass);
  table.Declare("TAeroPngButton", kAeroPngButtonClass);
  table.Declare("TAeroBackButton", kAeroBackButtonClass);
  table.Declare("TGlowLabel", kGlowLabelClass);
  table.Declare("TAeroPngImage", kAeroPngImageClass);
}

}  // namespace qex
