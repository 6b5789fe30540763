// The masked edit's window: an edit whose keys, pastes and clicks go through its edit mask.
#include <algorithm>

#include "setup/dialogs/controls/edits/edit_controls.h"
#include "setup/dialogs/controls/edits/win32/win32_edit_window.h"
#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"

namespace qex {
namespace {

EditMask MaskOf(Win32ControlHost& dialog, const TDialogComponent& c) {
  return EditMaskOf(*dialog.Form().Runtime().ctx.seams.locale, c);
}

std::pair<size_t, size_t> Selection(HWND window) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageA(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

EditMask::Editing CurrentEditing(const EditMask& mask, HWND window) {
  const auto [start, end] = Selection(window);
  return mask.Begin(WindowText(window), start, end);
}

// The text on the clipboard; empty without one.
std::string ClipboardText(HWND owner) {
  std::string text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const auto* chars = static_cast<const char*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// With an edit mask, the caret is the one position the next key fills (selected), or past the
// last position; the text read back is the mask's value of the text shown. Without one, a plain
// edit. Whether text is selected when a key goes up is noted for MaskEdit1KeyUp.
class MaskEditWindow : public EditWindowBase {
 public:
  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    // The text is shown once the window exists, with the system's separators.
    Win32WindowCreation creation{"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, ""};
    if (TextProperty(c, "PasswordChar") != "#0") creation.style |= ES_PASSWORD;
    return creation;
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    ApplyProperty(dialog, control, "MaxLength");
    ApplyProperty(dialog, control, "Text");
  }
  bool ApplyProperty(Win32ControlHost& dialog, Win32Control& control,
                     const std::string& property) const override {
    if (property != "Text" && property != "EditMask") {
      return EditWindowBase::ApplyProperty(dialog, control, property);
    }
    const TDialogComponent& c = *control.component;
    const EditMask mask = MaskOf(dialog, c);
    const std::string value = TextProperty(c, "Text");
    const std::string shown = mask.Masked() ? mask.Shown(value) : value;
    if (WindowText(control.window) != shown) SetWindowTextA(control.window, shown.c_str());
    return true;
  }
  bool HandleMessage(Win32ControlHost& dialog, Win32Control& control, UINT message, WPARAM wparam,
                     LPARAM, LRESULT& result) const override {
    if (message != WM_CHAR && message != WM_KEYDOWN && message != WM_PASTE && message != WM_CUT &&
        message != WM_CLEAR && message != WM_UNDO && message != EM_UNDO) {
      return false;
    }
    const TDialogComponent& c = *control.component;
    const EditMask mask = MaskOf(dialog, c);
    if (!mask.Masked() || BooleanProperty(c, "ReadOnly")) return false;
    HWND window = control.window;
    EditMask::Editing editing = CurrentEditing(mask, window);
    result = 0;
    switch (message) {
      case WM_CHAR: {
        const char typed = static_cast<char>(wparam);
        if (typed == '\b') {
          mask.Backspace(editing);
        } else if (typed == '\x7f') {
          // Ctrl+Backspace would take a whole word out of the positions.
          return true;
        } else if (static_cast<unsigned char>(typed) < 0x20) {
          // Copying, pasting and cutting by their control keys come back as messages below.
          return false;
        } else if (!mask.Type(editing, typed)) {
          MessageBeep(0);
        }
        break;
      }
      case WM_KEYDOWN:
        if (!Moves(mask, editing, static_cast<int>(wparam))) return false;
        break;
      case WM_PASTE:
        mask.Paste(editing, ClipboardText(window));
        break;
      case WM_CUT:
        SendMessageA(window, WM_COPY, 0, 0);
        mask.Delete(editing);
        break;
      case WM_CLEAR:
        mask.Delete(editing);
        break;
      case WM_UNDO:
      case EM_UNDO:
        // The edit's own undo would bring back a text the mask did not make.
        return true;
      default:
        return false;
    }
    Show(window, editing);
    return true;
  }
  void AfterMessage(Win32ControlHost& dialog, Win32Control& control, UINT message) const override {
    if (message != WM_LBUTTONUP && message != WM_SETFOCUS) return;
    const EditMask mask = MaskOf(dialog, *control.component);
    if (!mask.Masked()) return;
    EditMask::Editing editing = CurrentEditing(mask, control.window);
    if (editing.start != editing.end) return;
    mask.Place(editing, editing.start);
    SendMessageA(control.window, EM_SETSEL, editing.start, editing.end);
  }
  void BeforeMessage(Win32ControlHost& dialog, Win32Control& control, UINT message) const override {
    if (message != WM_KEYUP) return;
    const auto [start, end] = Selection(control.window);
    dialog.Form().State(*control.component).TextSelected = start != end;
  }

 private:
  // Delete, the arrows, Home and End (without Shift, which selects as in any edit).
  static bool Moves(const EditMask& mask, EditMask::Editing& editing, int key) {
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (key == VK_DELETE) {
      if (shift) return false;
      mask.Delete(editing);
      return true;
    }
    if (shift) return false;
    switch (key) {
      case VK_LEFT:
        mask.Left(editing);
        return true;
      case VK_RIGHT:
        mask.Right(editing);
        return true;
      case VK_HOME:
        mask.Home(editing);
        return true;
      case VK_END:
        mask.End(editing);
        return true;
      default:
        return false;
    }
  }
  // The edited text into the window (its change notification takes it into the model) and the
  // caret.
  static void Show(HWND window, const EditMask::Editing& editing) {
    if (WindowText(window) != editing.text) SetWindowTextA(window, editing.text.c_str());
    SendMessageA(window, EM_SETSEL, editing.start, editing.end);
  }
  void TakeText(Win32ControlHost& dialog, Win32Control& control) const override {
    TDialogComponent& c = *control.component;
    const EditMask mask = MaskOf(dialog, c);
    const std::string shown = WindowText(control.window);
    c.SetPropertyText("Text", mask.Masked() ? mask.Value(shown) : shown);
  }
};

const MaskEditWindow kMaskEditWindow{};

}  // namespace

const Win32ControlView& Win32MaskEditView() { return kMaskEditWindow; }

}  // namespace qex
