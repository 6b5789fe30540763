/*
 * Sets up image, shape and animation components when their dialog is prepared. Handler names go
 * into the component's event properties and are emptied again by Unprepare, while the picture file
 * and the playing flag go into the form's control state, followed by StateChanged. A single
 * constant object stands for each class name in the table, so these classes must not keep data
 * about a particular control.
 */
#include "setup/dialogs/controls/pictures/picture_controls.h"

#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/system/file_checks.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// An image shows the file its name's variable gives, when that exists.
class ImageClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kImage; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    SetProperty(c, "OnClick", "Image1Click");
    // The component's name chooses the variable: an image named Logo shows the file that $Logo$
    // gives.
    const std::string file = ExpandVariables(binder.Ctx().VariableStore, "$" + c.Name() + "$");
    // Without such a file the state's PictureFile is left alone, so a picture stored in the
    // component itself can still be used.
    if (FileExistsAnsi(*binder.Ctx().seams.file_system, file)) {
      binder.Form().State(c).PictureFile = file;
      binder.Form().StateChanged(c);
    }
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnClick", "");
  }
};

class ShapeClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kShape; }
  void Prepare(ControlBinder&, TDialogComponent& c) const override {
    SetProperty(c, "OnMouseUp", "Shape1MouseUp");
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnMouseUp", "");
  }
};

// The animation plays from the moment its dialog is prepared.
class AnimateClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kAnimate; }
  bool BufferedOnGlass() const override { return true; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.GlassBuffering(c);
    // The flag has to be set before StateChanged announces it.
    binder.Form().State(c).Playing = true;
    binder.Form().StateChanged(c);
  }
};

const ImageClass kImageClass{};
const ShapeClass kShapeClass{};
const AnimateClass kAnimateClass{};

}  // namespace

void DeclarePictureControls(ControlClassTable& table) {
  table.Declare("TImage", kImageClass);
  table.Declare("TShape", kShapeClass);
  table.Declare("TAnimate", kAnimateClass);
}

}  // namespace qex
