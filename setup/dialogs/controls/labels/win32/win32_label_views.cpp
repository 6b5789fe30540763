#include "setup/dialogs/controls/labels/win32/win32_label_views.h"

#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/pool_template.h"

namespace qex {
namespace {

// A static window; a static text wraps its words always, a label only with WordWrap.
class LabelWindow : public Win32ControlView {
 public:
  explicit LabelWindow(bool static_text) : static_text_(static_text) {}

  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    const std::string alignment = TextProperty(c, "Alignment");
    Win32WindowCreation creation;
    creation.style =
        SS_NOTIFY | (alignment == "taCenter"                          ? SS_CENTER
                     : alignment == "taRightJustify"                  ? SS_RIGHT
                     : BooleanProperty(c, "WordWrap") || static_text_ ? SS_LEFT
                                                                      : SS_LEFTNOWORDWRAP);
    if (!BooleanProperty(c, "ShowAccelChar")) creation.style |= SS_NOPREFIX;
    creation.text = TextProperty(c, "Caption");
    return creation;
  }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override {
    if (code == STN_CLICKED) dialog.Form().Click(*control.component);
  }

 private:
  bool static_text_;
};

const LabelWindow kLabelWindow{false};
const LabelWindow kStaticTextWindow{true};

}  // namespace

const Win32ControlView* Win32LabelView(ControlView view) {
  switch (view) {
    case ControlView::kLabel:
      return &kLabelWindow;
    case ControlView::kStaticText:
      return &kStaticTextWindow;
    default:
      return nullptr;
  }
}

}  // namespace qex
