/*
 * Binds container controls when a dialog is prepared: captioned ones get double buffering and a
 * caption in the run language, plain ones just name the view they are shown with. Flags given at
 * construction decide whether a progress refresh renews the caption and whether Unprepare clears
 * the click handler. DeclareContainerControls ties these constant objects to component class
 * names.
 */
#include "setup/dialogs/controls/containers/container_controls.h"

#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"

namespace qex {
namespace {

// Panels, group boxes and tab sheets: a caption in the run language.
class CaptionedContainerClass : public ControlClass {
 public:
  // `clickable` affects Unprepare alone, since Prepare attaches no click handler here; `refreshed`
  // lets RefreshProgress renew the caption.
  CaptionedContainerClass(ControlView view, bool clickable, bool refreshed)
      : view_(view), clickable_(clickable), refreshed_(refreshed) {}

  ControlView View() const override { return view_; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.GlassBuffering(c);
    binder.Caption(c);
  }
  bool BufferedOnGlass() const override { return view_ != ControlView::kTabSheet; }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    if (clickable_) SetProperty(c, "OnClick", "");
  }
  void RefreshProgress(const ProgressUpdate& update, TDialogComponent& c) const override {
    if (refreshed_) update.runtime.RefreshControlCaption(c, update.form.Hint());
  }

 private:
  ControlView view_;
  bool clickable_;
  bool refreshed_;
};

// Shown, and bound to nothing.
class PlainContainerClass : public ControlClass {
 public:
  explicit PlainContainerClass(ControlView view) : view_(view) {}
  ControlView View() const override { return view_; }
  bool BufferedOnGlass() const override { return view_ == ControlView::kPageControl; }

 private:
  ControlView view_;
};

// The flags are clickable, then refreshed: panels and tab sheets follow progress, while a group
// box keeps its prepared caption and loses OnClick on Unprepare.
const CaptionedContainerClass kPanelClass{ControlView::kPanel, false, true};
const CaptionedContainerClass kGroupBoxClass{ControlView::kGroupBox, true, false};
const CaptionedContainerClass kTabSheetClass{ControlView::kTabSheet, false, true};
const PlainContainerClass kPageControlClass{ControlView::kPageControl};
const PlainContainerClass kBevelClass{ControlView::kBevel};
// kNone has no entry in Win32ContainerView, which returns nullptr for it.
const PlainContainerClass kFormShapeClass{ControlView::kNone};

}  // namespace

void DeclareContainerControls(ControlClassTable& table) {
  table.Declare("TPanel", kPanelClass);
  table.Declare("TGroupBox", kGroupBoxClass);
  table.Declare("TPageControl", kPageControlClass);
  table.Declare("TTabSheet", kTabSheetClass);
  table.Declare("TBevel", kBevelClass);
  table.Declare("TRzFormShape", kFormShapeClass);
}

}  // namespace qex
