/*
 * Creates the native BUTTON windows for push buttons, check boxes and radio buttons and keeps them
 * in step with their components. Properties flow to the window through Creation and the Apply
 * methods; a click comes back through Command, which settles Checked before it passes the click to
 * the form. The view objects are shared constants, and what belongs to one window is kept in its
 * Win32Control.
 */
#include "setup/dialogs/controls/buttons/win32/win32_button_views.h"

#include "setup/dialogs/controls/pictures/win32/win32_control_picture.h"
#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/pool_template.h"
#include "setup/text/scoped_flag.h"

namespace qex {
namespace {

// A push button; its picture, when it has one, is its face.
class PushButtonWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    return {"BUTTON",
            static_cast<DWORD>(WS_TABSTOP |
                               (BooleanProperty(c, "Default") ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)),
            0, TextProperty(c, "Caption")};
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    LoadControlPicture(dialog, control, true);
  }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override {
    if (code == BN_CLICKED) dialog.Form().Click(*control.component);
  }
};

// Check boxes check themselves; a radio button unchecks the others of its container.
class CheckWindow : public Win32ControlView {
 public:
  explicit CheckWindow(bool radio) : radio_(radio) {}

  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    // BS_AUTOCHECKBOX toggles itself on a click, while BS_RADIOBUTTON does not, so Command has to
    // work out the radio states.
    return {"BUTTON", static_cast<DWORD>(WS_TABSTOP | (radio_ ? BS_RADIOBUTTON : BS_AUTOCHECKBOX)),
            0, TextProperty(c, "Caption")};
  }
  // The creation style cannot carry the check state, so it is sent once the window exists.
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    ApplyProperty(dialog, control, "Checked");
  }
  bool ApplyProperty(Win32ControlHost&, Win32Control& control,
                     const std::string& property) const override {
    if (property != "Checked") return false;
    SendMessageA(control.window, BM_SETCHECK,
                 BooleanProperty(*control.component, "Checked") ? BST_CHECKED : BST_UNCHECKED, 0);
    return true;
  }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override {
    if (code != BN_CLICKED) return;
    TDialogComponent& c = *control.component;
    if (radio_) {
      // Radio buttons are grouped by parent: with A, B and C on one panel, a click on B sets A
      // False, B True and C False, and a second panel is untouched. Comparing views keeps check
      // boxes out, since they use another view object.
      for (const auto& other : dialog.Controls()) {
        if (other->view == this && other->component->Parent() == c.Parent()) {
          SetBooleanProperty(*other->component, "Checked", other.get() == &control);
        }
      }
    } else {
      // The window has already toggled, so its state is copied back to the component, with the
      // syncing flag held for that write.
      const ScopedFlag syncing(dialog.Syncing());
      SetBooleanProperty(c, "Checked",
                         SendMessageA(control.window, BM_GETCHECK, 0, 0) == BST_CHECKED);
    }
    // The click goes out last so that its handler sees the new Checked value.
    dialog.Form().Click(c);
  }

 private:
  bool radio_;
};

const PushButtonWindow kPushButtonWindow{};
const CheckWindow kCheckBoxWindow{false};
const CheckWindow kRadioButtonWindow{true};

}  // namespace

const Win32ControlView* Win32ButtonView(ControlView view) {
  switch (view) {
    case ControlView::kButton:
      return &kPushButtonWindow;
    case ControlView::kCheckBox:
      return &kCheckBoxWindow;
    case ControlView::kRadioButton:
      return &kRadioButtonWindow;
    default:
      return nullptr;
  }
}

}  // namespace qex
