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
                     LPARAM lparam, LRESULT& result) const override {
    if (message != WM_CHAR && message != WM_KEYDOWN && message != WM_PASTE && message != WM_CUT &&
        message != WM_CLEAR && message != WM_UNDO && message != EM_UNDO &&
        message != EM_REPLACESEL && message != WM_SETTEXT) {
      return false;
    }
    const TDialogComponent& c = *control.component;
    const EditMask mask = MaskOf(dialog, c);
    if (!mask.Masked()) return false;
    HWND window = control.window;
    if (message == WM_SETTEXT) return SetText(mask, window, lparam, result);
    if (BooleanProperty(c, "ReadOnly")) return false;
    EditMask::Editing editing = CurrentEditing(mask, window);
    result = 0;
    switch (message) {
      case WM_CHAR:
        if (!Typed(mask, editing, static_cast<char>(wparam), window)) return false;
        break;
      case WM_KEYDOWN:
        if (!KeyDown(mask, editing, static_cast<int>(wparam), window)) return false;
        break;
      case WM_PASTE:
        mask.Paste(editing, ClipboardText(window));
        break;
      case EM_REPLACESEL:
        mask.Paste(editing, lparam != 0 ? reinterpret_cast<const char*>(lparam) : "");
        break;
      case WM_CUT:
        Cut(mask, editing, window);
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
  // A character typed; false for the control keys the edit itself keeps (copying, selecting
  // all). Pasting and cutting by their control keys go through the mask here, whether or not
  // the edit would send itself their messages.
  static bool Typed(const EditMask& mask, EditMask::Editing& editing, char typed, HWND window) {
    switch (typed) {
      case '\b':
        mask.Backspace(editing);
        return true;
      case '\x16':  // Ctrl+V
        mask.Paste(editing, ClipboardText(window));
        return true;
      case '\x18':  // Ctrl+X
        Cut(mask, editing, window);
        return true;
      case '\x1a':  // Ctrl+Z: the edit's undo would bring back a text the mask did not make.
      case '\x7f':  // Ctrl+Backspace would take a whole word out of the positions.
        return true;
      default:
        break;
    }
    if (static_cast<unsigned char>(typed) < 0x20) return false;
    if (!mask.Type(editing, typed)) MessageBeep(0);
    return true;
  }
  // Delete, the arrows, Home and End (without Shift, which selects as in any edit), and the
  // edit's own clipboard keys: Shift+Insert pastes and Shift+Delete cuts through the mask.
  static bool KeyDown(const EditMask& mask, EditMask::Editing& editing, int key, HWND window) {
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (key == VK_INSERT) {
      // Ctrl+Insert copies, which the edit does itself.
      if (!shift) return false;
      mask.Paste(editing, ClipboardText(window));
      return true;
    }
    if (key == VK_DELETE) {
      if (shift && !control) {
        Cut(mask, editing, window);
      } else if (!shift) {
        mask.Delete(editing);
      }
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
  // The selection to the clipboard (by the edit), its positions emptied.
  static void Cut(const EditMask& mask, EditMask::Editing& editing, HWND window) {
    SendMessageA(window, WM_COPY, 0, 0);
    mask.Delete(editing);
  }
  // Text set on the window from outside is fitted to the mask first; the text the view itself
  // shows already is.
  static bool SetText(const EditMask& mask, HWND window, LPARAM lparam, LRESULT& result) {
    const std::string_view text = lparam != 0 ? reinterpret_cast<const char*>(lparam) : "";
    const std::string fitted = mask.Fitted(text);
    if (fitted == text) return false;
    result = SetWindowTextA(window, fitted.c_str());
    return true;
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
