#include "setup/dialogs/controls/flash/win32/win32_flash_views.h"

#include "setup/dialogs/control_access.h"
#include "setup/dialogs/win32/win32_dialog_window.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

// A panel naming the movie it plays, or showing its caption without one.
class FlashFrameWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    Win32WindowCreation creation{"STATIC", SS_CENTER | SS_CENTERIMAGE, 0,
                                 TextProperty(c, "Caption")};
    if (TextProperty(c, "BevelOuter") != "bvNone") creation.ex_style = WS_EX_STATICEDGE;
    return creation;
  }
  bool IsContainer() const override { return true; }
  void ApplyState(Win32DialogWindow& dialog, Win32Control& control) const override {
    const TDialogComponent& c = *control.component;
    const std::string& document = dialog.Form().State(*control.component).Document;
    SetWindowTextA(control.window, document.empty() ? TextProperty(c, "Caption").c_str()
                                                    : ExtractFileName(document).c_str());
  }
};

const FlashFrameWindow kFlashFrameWindow{};

}  // namespace

const Win32ControlView* Win32FlashView(ControlView view) {
  return view == ControlView::kFlashFrame ? &kFlashFrameWindow : nullptr;
}

}  // namespace qex
