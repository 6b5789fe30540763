#include "setup/dialogs/controls/edits/win32/win32_edit_views.h"

#include <richedit.h>

#include <cstring>

#include "setup/dialogs/controls/control_binding.h"
#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/forms/lines_text.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/text/scoped_flag.h"

namespace qex {
namespace {

DWORD CALLBACK StreamRichText(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto* rest = reinterpret_cast<std::string_view*>(cookie);
  const size_t size = std::min(rest->size(), static_cast<size_t>(wanted));
  memcpy(buffer, rest->data(), size);
  rest->remove_prefix(size);
  *given = static_cast<LONG>(size);
  return 0;
}

// What one-line and multi-line edits share: read-only and length limits, their own colour,
// and the typed text going to the model.
class EditWindowBase : public Win32ControlView {
 public:
  bool ApplyProperty(Win32ControlHost&, Win32Control& control,
                     const std::string& property) const override {
    const TDialogComponent& c = *control.component;
    if (property == "ReadOnly") {
      SendMessageA(control.window, EM_SETREADONLY, BooleanProperty(c, "ReadOnly"), 0);
    } else if (property == "MaxLength") {
      const int length = IntegerProperty(c, "MaxLength");
      SendMessageA(control.window, EM_SETLIMITTEXT, length > 0 ? length : 0, 0);
    } else {
      return false;
    }
    return true;
  }
  bool PaintsOwnColour() const override { return true; }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override {
    if (code != EN_CHANGE || dialog.Syncing()) return;
    {
      const ScopedFlag syncing(dialog.Syncing());
      TakeText(control);
    }
    dialog.Form().Change(*control.component);
  }

 protected:
  virtual void TakeText(Win32Control& control) const = 0;
};

// One-line edits; a mask edit notes whether part of its text is selected when a key goes up.
class EditWindow : public EditWindowBase {
 public:
  explicit EditWindow(bool mask) : mask_(mask) {}

  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    Win32WindowCreation creation{"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                                 TextProperty(c, "Text")};
    if (TextProperty(c, "PasswordChar") != "#0") creation.style |= ES_PASSWORD;
    return creation;
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    ApplyProperty(dialog, control, "MaxLength");
  }
  void BeforeMessage(Win32ControlHost& dialog, Win32Control& control, UINT message) const override {
    if (!mask_ || message != WM_KEYUP) return;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(control.window, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    dialog.Form().State(*control.component).TextSelected = start != end;
  }
  void Shown(Win32ControlHost& dialog, Win32Control& control) const override {
    if (WantsFolderAutoComplete(dialog.Form(), *control.component)) {
      dialog.EnableFolderAutoComplete(control.window);
    }
  }

 private:
  void TakeText(Win32Control& control) const override {
    control.component->SetPropertyText("Text", WindowText(control.window));
  }

  bool mask_;
};

// Memos, and rich edits that take an RTF document besides their lines. The hooked read-only
// one reports when it is scrolled to its end.
class MemoWindow : public EditWindowBase {
 public:
  explicit MemoWindow(bool rich) : rich_(rich) {}

  const Win32ControlView& Substitute(Win32ControlHost& dialog) const override;
  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    Win32WindowCreation creation{
        rich_ ? RICHEDIT_CLASSA : "EDIT",
        WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_WANTRETURN, WS_EX_CLIENTEDGE,
        ""};
    if (BooleanProperty(c, "ReadOnly")) creation.style |= ES_READONLY;
    if (!BooleanProperty(c, "WordWrap")) creation.style |= ES_AUTOHSCROLL | WS_HSCROLL;
    return creation;
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    if (rich_) SendMessageA(control.window, EM_SETEVENTMASK, 0, ENM_CHANGE);
    ApplyProperty(dialog, control, "MaxLength");
    ApplyProperty(dialog, control, "Lines");
    ApplyState(dialog, control);
  }
  bool ApplyProperty(Win32ControlHost& dialog, Win32Control& control,
                     const std::string& property) const override {
    TDialogComponent& c = *control.component;
    if (property == "Lines") {
      if (dialog.Form().State(c).RichText.empty()) {
        const std::string text = JoinLines(c.StringsProperty("Lines"), false);
        if (WindowText(control.window) != text) SetWindowTextA(control.window, text.c_str());
      }
      return true;
    }
    if (property == "MaxLength" && rich_) {
      const int length = IntegerProperty(c, "MaxLength");
      SendMessageA(control.window, EM_EXLIMITTEXT, 0, length > 0 ? length : 0x7FFFFFFE);
      return true;
    }
    return EditWindowBase::ApplyProperty(dialog, control, property);
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    const ControlState& state = dialog.Form().State(*control.component);
    if (!rich_ || state.RichText.empty()) return;
    std::string_view rest = state.RichText;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rest), 0, StreamRichText};
    SendMessageA(control.window, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  }
  bool PaintsOwnColour() const override { return !rich_; }
  void AfterMessage(Win32ControlHost& dialog, Win32Control& control, UINT message) const override {
    if (message == WM_KEYDOWN || message == WM_VSCROLL || message == WM_MOUSEWHEEL) {
      ScrollCheck(dialog, control);
    }
  }
  bool FitScrollBars(Win32ControlHost& dialog, Win32Control& control) const override;

 private:
  void TakeText(Win32Control& control) const override {
    control.component->SetStringsProperty("Lines", SplitLines(WindowText(control.window)));
  }
  static void ScrollCheck(Win32ControlHost& dialog, Win32Control& control) {
    TPoolTemplate& form = dialog.Form();
    TDialogComponent& c = *control.component;
    if (&c != form.HookedMemo && &c != form.HookedRichEdit) return;
    if (IntegerProperty(c, "MaxLength") == kReadToEndLength) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(control.window, SB_VERT, &info);
    const int remaining = info.nMax - info.nPos;
    if (remaining < 0 || static_cast<int>(info.nPage) >= remaining) form.ScrolledToEnd(c);
  }

  bool rich_;
};

const EditWindow kEditWindow{false};
const EditWindow kMaskEditWindow{true};
const MemoWindow kMemoWindow{false};
const MemoWindow kRichEditWindow{true};

// The rich edit library is loaded by the first dialog that has one; a plain memo stands in
// where it is missing.
const Win32ControlView& MemoWindow::Substitute(Win32ControlHost& dialog) const {
  if (rich_ && !dialog.LoadRichEdit()) return kMemoWindow;
  return *this;
}

// Shows each scroll bar exactly when the text needs it, as measured with the control's font.
bool MemoWindow::FitScrollBars(Win32ControlHost& dialog, Win32Control& control) const {
  const TDialogComponent& memo = *control.component;
  HWND window = control.window;
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, control.font);
  static constexpr char kSample[] =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE extent{};
  GetTextExtentPoint32A(dc, kSample, 62, &extent);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  const double char_width = extent.cx / 62.0;
  const int char_height = extent.cy;
  const bool word_wrap = BooleanProperty(memo, "WordWrap");
  const std::vector<std::string> lines = memo.StringsProperty("Lines");
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  ShowScrollBar(window, SB_BOTH, TRUE);
  dialog.Form().Runtime().ctx.seams.ui->ProcessMessages();
  RECT client{};
  GetClientRect(window, &client);
  const int line_count = static_cast<int>(SendMessageA(window, EM_GETLINECOUNT, 0, 0));
  const int needed_width = static_cast<int>(longest * char_width) + 1;
  const int needed_height = line_count * char_height;
  const bool horizontal = !word_wrap && needed_width >= client.right;
  const bool vertical = needed_height + 1 >= client.bottom;
  ShowScrollBar(window, SB_HORZ, horizontal);
  ShowScrollBar(window, SB_VERT, vertical);
  dialog.Form().Runtime().ctx.seams.ui->ProcessMessages();
  return vertical;
}

}  // namespace

const Win32ControlView* Win32EditView(ControlView view) {
  switch (view) {
    case ControlView::kEdit:
      return &kEditWindow;
    case ControlView::kMaskEdit:
      return &kMaskEditWindow;
    case ControlView::kMemo:
      return &kMemoWindow;
    case ControlView::kRichEdit:
      return &kRichEditWindow;
    default:
      return nullptr;
  }
}

}  // namespace qex
