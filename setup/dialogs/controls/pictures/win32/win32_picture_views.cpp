#include "setup/dialogs/controls/pictures/win32/win32_picture_views.h"

#include "setup/dialogs/control_access.h"
#include "setup/dialogs/controls/pictures/win32/win32_control_picture.h"
#include "setup/dialogs/win32/win32_dialog_window.h"

namespace qex {
namespace {

// A static window showing the image's picture; a click is the image's.
class ImageWindow : public Win32ControlView {
 public:
  Win32WindowSpec Spec(const TDialogComponent& c) const override {
    Win32WindowSpec spec{"STATIC", SS_BITMAP | SS_NOTIFY, 0, ""};
    if (BooleanProperty(c, "Stretch")) spec.style |= SS_REALSIZECONTROL;
    if (BooleanProperty(c, "Center")) spec.style |= SS_CENTERIMAGE;
    return spec;
  }
  void ApplyState(Win32DialogWindow& dialog, Win32Control& control) const override {
    LoadControlPicture(dialog, control, false);
  }
  void Command(Win32DialogWindow& dialog, Win32Control& control, int code) const override {
    if (code == STN_CLICKED) dialog.Form().Click(*control.component);
  }
};

// An owner-drawn rectangle in the shape's brush and pen; a click is its mouse going up.
class ShapeWindow : public Win32ControlView {
 public:
  Win32WindowSpec Spec(const TDialogComponent&) const override {
    return {"STATIC", SS_OWNERDRAW | SS_NOTIFY, 0, ""};
  }
  void Command(Win32DialogWindow& dialog, Win32Control& control, int code) const override {
    if (code == STN_CLICKED) dialog.Form().MouseUp(*control.component);
  }
  void DrawItem(Win32DialogWindow& dialog, Win32Control& control,
                const DRAWITEMSTRUCT& draw) const override {
    const TDialogComponent& c = *control.component;
    RECT area = draw.rcItem;
    if (TextProperty(c, "Brush.Style") != "bsClear") {
      FillRect(draw.hDC, &area,
               dialog.Brush(ToColorRef(NamedIntegerProperty(c, "Brush.Color"), 0xFFFFFF)));
    }
    if (TextProperty(c, "Pen.Style") != "psClear") {
      FrameRect(draw.hDC, &area, dialog.Brush(ToColorRef(NamedIntegerProperty(c, "Pen.Color"), 0)));
    }
  }
};

// The animation's place on the form.
class AnimateWindow : public Win32ControlView {
 public:
  Win32WindowSpec Spec(const TDialogComponent&) const override { return {}; }
};

const ImageWindow kImageWindow{};
const ShapeWindow kShapeWindow{};
const AnimateWindow kAnimateWindow{};

}  // namespace

const Win32ControlView* Win32PictureView(ControlView view) {
  switch (view) {
    case ControlView::kImage:
      return &kImageWindow;
    case ControlView::kShape:
      return &kShapeWindow;
    case ControlView::kAnimate:
      return &kAnimateWindow;
    default:
      return nullptr;
  }
}

}  // namespace qex
