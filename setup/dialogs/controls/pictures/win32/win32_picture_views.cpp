/*
 * Shows images, shapes and animations in native windows and passes clicks on images and shapes to
 * the form. An image gets its bitmap from LoadControlPicture, a shape is painted from its
 * properties whenever the system asks for it, and an animation opens its clip first and then plays
 * or stops as the form's state says. The view objects are shared constants without data of a
 * control.
 */
#include "setup/dialogs/controls/pictures/win32/win32_picture_views.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "setup/dialogs/controls/pictures/win32/win32_control_picture.h"
#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/pool_template.h"

namespace qex {
namespace {

// A static window showing the image's picture; a click is the image's.
class ImageWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    // A static window reports clicks to its parent only with SS_NOTIFY, and Command depends on
    // that.
    Win32WindowCreation creation{"STATIC", SS_BITMAP | SS_NOTIFY, 0, ""};
    // This style fits the bitmap to the size of the control. Without it and without centring, a
    // static window takes on the size of its bitmap.
    if (BooleanProperty(c, "Stretch")) creation.style |= SS_REALSIZECONTROL;
    if (BooleanProperty(c, "Center")) creation.style |= SS_CENTERIMAGE;
    return creation;
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    LoadControlPicture(dialog, control, false);
  }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override {
    if (code == STN_CLICKED) dialog.Form().Click(*control.component);
  }
};

// An owner-drawn rectangle in the shape's brush and pen; a click is its mouse going up.
class ShapeWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent&) const override {
    return {"STATIC", SS_OWNERDRAW | SS_NOTIFY, 0, ""};
  }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override {
    // The static window reports a completed click, which is passed on as the mouse going up
    // because that is the event a shape handles.
    if (code == STN_CLICKED) dialog.Form().MouseUp(*control.component);
  }
  void DrawItem(Win32ControlHost& dialog, Win32Control& control,
                const DRAWITEMSTRUCT& draw) const override {
    const TDialogComponent& c = *control.component;
    RECT area = draw.rcItem;
    // A clear brush skips the fill, so what lies behind the shape stays visible inside its border.
    if (TextProperty(c, "Brush.Style") != "bsClear") {
      FillRect(draw.hDC, &area,
               dialog.Brush(ToColorRef(NamedIntegerProperty(c, "Brush.Color"), 0xFFFFFF)));
    }
    if (TextProperty(c, "Pen.Style") != "psClear") {
      // The frame is one unit wide and lies inside the same rectangle, so it has to come after the
      // fill, which would paint over it.
      FrameRect(draw.hDC, &area, dialog.Brush(ToColorRef(NamedIntegerProperty(c, "Pen.Color"), 0)));
    }
  }
};

// The system's animation control playing the clip of its file or one of the shell's common
// clips while its state says it plays; a clip that cannot be opened leaves it empty.
class AnimateWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    Win32WindowCreation creation{ANIMATE_CLASSA, 0, 0, ""};
    if (BooleanProperty(c, "Transparent")) creation.style |= ACS_TRANSPARENT;
    if (BooleanProperty(c, "Center")) creation.style |= ACS_CENTER;
    if (BooleanProperty(c, "Timers")) creation.style |= ACS_TIMER;
    return creation;
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    // The clip has to be open before ApplyState sends the play message, which works on the opened
    // clip.
    Open(control);
    ApplyState(dialog, control);
  }
  bool ApplyProperty(Win32ControlHost& dialog, Win32Control& control,
                     const std::string& property) const override {
    if (property != "FileName" && property != "CommonAVI") return false;
    Open(control);
    // The window is created without the autoplay style, so a newly opened clip stands still until
    // it is told to play.
    ApplyState(dialog, control);
    return true;
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    const TDialogComponent& c = *control.component;
    if (!dialog.Form().State(*control.component).Playing) {
      SendMessageA(control.window, ACM_STOP, 0, 0);
      return;
    }
    // The properties count frames from 1 and the control counts from 0: StartFrame 3 and StopFrame
    // 10 play frames 2 to 9. A StartFrame of 0 is held at the first frame. A StopFrame of 0 gives
    // -1, which is sent as 0xFFFF, the control's sign for the clip's last frame.
    const int first = std::max(IntegerProperty(c, "StartFrame") - 1, 0);
    const int last = IntegerProperty(c, "StopFrame") - 1;
    const int repetitions = IntegerProperty(c, "Repetitions");
    // A repetition count of zero or less becomes -1, which repeats the clip until it is stopped.
    SendMessageA(control.window, ACM_PLAY, repetitions > 0 ? repetitions : -1,
                 MAKELPARAM(first, last >= 0 ? last : 0xFFFF));
  }

 private:
  static void Open(Win32Control& control) {
    const TDialogComponent& c = *control.component;
    const std::string file = TextProperty(c, "FileName");
    // A file name goes before CommonAVI, which is not looked at when a file is given.
    if (!file.empty()) {
      SendMessageA(control.window, ACM_OPENA, 0, reinterpret_cast<LPARAM>(file.c_str()));
      return;
    }
    // The shell's clips by their resource numbers, in the order of CommonAVI's values.
    static constexpr std::pair<const char*, int> kCommonClips[] = {
        {"aviFindFolder", 150},   {"aviFindFile", 151},  {"aviFindComputer", 152},
        {"aviCopyFiles", 160},    {"aviCopyFile", 161},  {"aviRecycleFile", 162},
        {"aviEmptyRecycle", 163}, {"aviDeleteFile", 164}};
    const std::string common = TextProperty(c, "CommonAVI");
    for (const auto& [name, id] : kCommonClips) {
      if (common != name) continue;
      // With a module handle in the first parameter the control takes the second as a resource of
      // that module and not as a path. The value aviCopyFiles thus opens resource 160 of
      // shell32.dll.
      SendMessageA(control.window, ACM_OPENA,
                   reinterpret_cast<WPARAM>(GetModuleHandleA("shell32.dll")),
                   reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(id)));
    }
  }
};

const ImageWindow kImageWindow{};
const ShapeWindow kShapeWindow{};
const AnimateWindow kAnimateWindow{};

}  // namespace

// Gives the shared view object for a picture kind, which the caller must not delete, or null for a
// view of another group.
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
