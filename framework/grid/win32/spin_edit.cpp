/*
 * Wraps a Win32 edit and an up-down control in one window, with the edit's text as the only store
 * of the value. Button clicks reach HandleMessage as WM_NOTIFY and keys reach EditProcedure; both
 * end in Spin, which parses the text, steps it and writes it back. Text changes then return to
 * HandleMessage as EN_CHANGE, which runs the virtual hook before it tells the parent.
 */
#include "framework/grid/win32/spin_edit.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "platform/win32/common_controls.h"

namespace framework::grid {
namespace {

constexpr int kSpinButtonsWidth = 17;
constexpr UINT_PTR kSpinEditSubclass = 1;

}  // namespace

SpinEdit::SpinEdit(HWND parent, int id, const RECT& bounds) : id_(id) {
  // The up-down class must be registered before CreateWindowExW below can use it.
  platform::InitCommonControlClasses(ICC_UPDOWN_CLASS);
  // On failure both child handles stay null, which is why the destructor tests edit_.
  if (!CreateControl(L"QexGridSpinEdit", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, parent, bounds,
                     id)) {
    return;
  }
  edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0, Handle(),
                          reinterpret_cast<HMENU>(1), GetModuleHandleW(nullptr), nullptr);
  buttons_ = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, Handle(),
                             reinterpret_cast<HMENU>(2), GetModuleHandleW(nullptr), nullptr);
  // Up is the larger position, whatever the control's default range.
  SendMessageW(buttons_, UDM_SETRANGE32, 0, 100);
  // The subclass holds a raw pointer to this object, so the destructor has to remove it before the
  // object goes.
  platform::SetSubclass(edit_, &SpinEdit::EditProcedure, kSpinEditSubclass,
                        reinterpret_cast<DWORD_PTR>(this));
  // The children were created with no size; this gives them their first one.
  Layout();
}

SpinEdit::~SpinEdit() {
  if (edit_ != nullptr)
    platform::RemoveSubclass(edit_, &SpinEdit::EditProcedure, kSpinEditSubclass);
}

std::wstring SpinEdit::Text() const {
  // One extra character leaves room for the terminator GetWindowTextW writes; the resize then cuts
  // the string to the count copied.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit_)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(edit_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void SpinEdit::SetText(std::wstring_view text) {
  SetWindowTextW(edit_, std::wstring(text).c_str());
}

int SpinEdit::Caret() const {
  DWORD start = 0;
  // With characters 2 to 5 selected this yields 2, the start of the selection.
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  return static_cast<int>(start);
}

void SpinEdit::SetCaret(int position) { SendMessageW(edit_, EM_SETSEL, position, position); }

void SpinEdit::SetFont(HFONT font) {
  SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

long long SpinEdit::Clamp(long long value) const {
  // Past this test MinValue must not exceed MaxValue, as std::clamp requires. With 0 and 10, a
  // value of 12 becomes 10.
  if (min_value_ == 0 && max_value_ == 0) return value;
  return std::clamp<long long>(value, min_value_, max_value_);
}

void SpinEdit::Spin(bool up, bool large) {
  const double increment = large ? large_increment_ : increment_;
  // Parsing stops at the first character that is no digit: "12abc" counts as 12, and empty text as
  // 0.
  const long long value = std::wcstoll(Text().c_str(), nullptr, 10);
  // The increment is rounded to a whole number, halves away from zero: 2.5 steps by 3 either way,
  // 0.4 leaves the value unchanged.
  const long long stepped = Clamp(value + std::llround(up ? increment : -increment));
  SetText(std::to_wstring(stepped));
  SetCaret(static_cast<int>(Text().size()));
}

void SpinEdit::Layout() {
  RECT client{};
  GetClientRect(Handle(), &client);
  // A client width of 100 leaves 83 for the edit; below 17 the edit gets 0, not a negative width.
  const int edit_width = std::max(0, static_cast<int>(client.right) - kSpinButtonsWidth);
  MoveWindow(edit_, 0, 0, edit_width, client.bottom, TRUE);
  MoveWindow(buttons_, edit_width, 0, kSpinButtonsWidth, client.bottom, TRUE);
}

LRESULT SpinEdit::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_SETFOCUS:
      SetFocus(edit_);
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->hwndFrom != buttons_ || header->code != UDN_DELTAPOS) break;
      const auto* change = reinterpret_cast<const NMUPDOWN*>(lparam);
      SetFocus(edit_);
      // Only the sign of iDelta counts, so a larger delta is still one Increment. Positive means
      // up because of the range set in the constructor.
      Spin(change->iDelta > 0, false);
      return 1;  // the buttons keep their position: the text is the value
    }
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lparam) != edit_) return 0;
      if (HIWORD(wparam) == EN_SETFOCUS) EnterEdit();
      if (HIWORD(wparam) == EN_KILLFOCUS) LeaveEdit();
      if (HIWORD(wparam) == EN_CHANGE) {
        TextChanged();
        SendMessageW(GetParent(Handle()), WM_COMMAND, MAKEWPARAM(id_, EN_CHANGE),
                     reinterpret_cast<LPARAM>(Handle()));
      }
      return 0;
    default:
      break;
  }
  return ControlWindow::HandleMessage(message, wparam, lparam);
}

LRESULT CALLBACK SpinEdit::EditProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                         UINT_PTR id, DWORD_PTR data) {
  auto* self = reinterpret_cast<SpinEdit*>(data);
  if (message == WM_GETDLGCODE) {
    // The arrow keys step; an editor with a key handler (in a grid cell) also takes Enter, Esc
    // and Tab from the dialog manager.
    const LRESULT code = platform::DefaultSubclassProc(window, message, wparam, lparam);
    return code | DLGC_WANTARROWS | (self->key_handler_ ? DLGC_WANTALLKEYS | DLGC_WANTTAB : 0);
  }
  // The handler comes before the stepping keys, so it can claim even the arrows.
  if (message == WM_KEYDOWN && self->key_handler_ && self->key_handler_(wparam)) return 0;
  if (message == WM_KEYDOWN) {
    switch (wparam) {
      case VK_UP:
      case VK_DOWN:
      case VK_PRIOR:
      case VK_NEXT:
        self->Spin(wparam == VK_UP || wparam == VK_PRIOR, wparam == VK_PRIOR || wparam == VK_NEXT);
        return 0;
      default:
        break;
    }
  }
  // A derived class can swallow a character here, before the edit inserts it and EN_CHANGE
  // follows.
  if (message == WM_CHAR && self->TypedChar(static_cast<wchar_t>(wparam))) return 0;
  return platform::DefaultSubclassProc(window, message, wparam, lparam);
}

}  // namespace framework::grid
