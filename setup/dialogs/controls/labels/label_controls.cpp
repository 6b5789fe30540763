/*
 * Fills the captions of labels and static texts when a dialog is prepared and again as setup
 * progresses. DeclareLabelControls enters one shared object for each of the two type names.
 * Prepare sets the first caption through the binder; RefreshProgress then replaces it with the
 * progress text or has the runtime refresh it using the form's Hint.
 */
#include "setup/dialogs/controls/labels/label_controls.h"

#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

class LabelClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kLabel; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    SetProperty(c, "OnClick", "Label1Click");
    binder.Caption(c);
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnClick", "");
  }
  // Names the click handler again, so the label has it even when Unprepare has cleared it before
  // this update.
  void RefreshProgress(const ProgressUpdate& update, TDialogComponent& c) const override {
    SetProperty(c, "OnClick", "Label1Click");
    update.runtime.RefreshControlCaption(c, update.form.Hint());
  }
};

// Tag 1 shows the progress text; Tags 2 to 6 the selected feature.
class StaticTextClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kStaticText; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.GlassBuffering(c);
    binder.Caption(c);
    // Runs after the general caption binding, so under Tag 1 the stored progress text is what
    // remains until RefreshProgressText writes an update's own text.
    if (Tag(c) == 1)
      SetProperty(c, "Caption", GetExpandedVariable(binder.Ctx().VariableStore, "$PROGRESSTEXT$"));
  }
  void RefreshProgress(const ProgressUpdate& update, TDialogComponent& c) const override {
    RefreshProgressText(update, c);
  }
  bool ShowsFeatureInfo() const override { return true; }
  bool BufferedOnGlass() const override { return true; }
};

const LabelClass kLabelClass{};
const StaticTextClass kStaticTextClass{};

}  // namespace

void RefreshProgressText(const ProgressUpdate& update, TDialogComponent& c) {
  if (Tag(c) == 1) {
    SetProperty(c, "Caption", update.values.text);
  } else {
    update.runtime.RefreshControlCaption(c, update.form.Hint());
  }
}

void DeclareLabelControls(ControlClassTable& table) {
  table.Declare("TLabel", kLabelClass);
  table.Declare("TStaticText", kStaticTextClass);
}

}  // namespace qex
