#include "setup/dialogs/controls/html/win32/win32_html_views.h"

#include "setup/dialogs/control_access.h"
#include "setup/dialogs/dialog_runtime.h"
#include "setup/dialogs/html_text.h"
#include "setup/dialogs/win32/win32_dialog_window.h"

namespace qex {
namespace {

// A read-only edit showing the page's text; a meta refresh of the page starts the form's
// meta timer.
class HtmlViewerWindow : public Win32ControlView {
 public:
  Win32WindowSpec Spec(const TDialogComponent&) const override {
    return {"EDIT",
            WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_WANTRETURN | ES_READONLY,
            WS_EX_CLIENTEDGE, ""};
  }
  bool PaintsOwnColour() const override { return true; }
  void ApplyState(Win32DialogWindow& dialog, Win32Control& control) const override {
    TPoolTemplate& form = dialog.Form();
    TDialogComponent& c = *control.component;
    const ControlState& state = form.State(c);
    std::string text = state.DocumentText;
    if (!state.Document.empty()) {
      const std::string page =
          form.Runtime().ctx.seams.file_system->ReadFile(state.Document).value_or("");
      text = HtmlToText(page);
      if (std::optional<MetaRefreshTag> refresh = FindMetaRefresh(page)) {
        form.MetaRefresh(c, refresh->Delay, refresh->Url);
        dialog.SyncMetaTimer();
      }
    }
    SetWindowTextA(control.window, text.c_str());
  }
};

const HtmlViewerWindow kHtmlViewerWindow{};

}  // namespace

const Win32ControlView* Win32HtmlView(ControlView view) {
  return view == ControlView::kHtmlViewer ? &kHtmlViewerWindow : nullptr;
}

}  // namespace qex
