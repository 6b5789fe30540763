/*
 * Joins a spin edit on the screen to an editor object that holds the duration, its text and the
 * caret. Typing a digit or spinning first carries the control's caret to the editor, lets the
 * editor change its state, then writes text and caret back with Show. Text changed in the control
 * by other means reaches the editor through TextChanged.
 */
#include "framework/grid/win32/duration_edit_control.h"

#include "platform/win32/wide_text.h"

namespace framework::grid {
namespace {

// Posted to the control when leaving refused the typed text: the message box waits until the
// focus has moved on.
constexpr UINT kDurationRefusedMessage = WM_APP + 1;

}  // namespace

DurationEditControl::DurationEditControl(HWND parent, int id, const RECT& bounds,
                                         const TcxDurationEditProperties& properties)
    : SpinEdit(parent, id, bounds), editor_(properties) {
  SetIncrement(properties.Increment());
  SetLargeIncrement(properties.LargeIncrement());
  Show();
}

void DurationEditControl::SetProperties(const TcxDurationEditProperties& properties) {
  editor_.SetProperties(properties);
  Show();
}

void DurationEditControl::SetDuration(int64_t value) {
  editor_.SetDuration(value);
  Show();
}

bool DurationEditControl::Commit() {
  TakeCaret();
  const bool accepted = editor_.Exit();
  // Exit ends the editing, so it is begun again when the focus has stayed in the control.
  if (GetFocus() == EditWindow()) editor_.Enter();
  Show();
  // Asked for last, when the control already shows the editor's text.
  if (!accepted) ShowRefusal();
  return accepted;
}

void DurationEditControl::ShowRefusal() {
  MessageBoxW(Handle(), platform::ToWide(editor_.Error(), CP_UTF8).c_str(), L"Informacja",
              MB_OK | MB_ICONWARNING);
}

void DurationEditControl::TakeCaret() { editor_.SetCaret(Caret()); }

void DurationEditControl::Show() {
  // Setting the text can call TextChanged; the flag keeps the editor from being given its own text
  // as if it had been typed.
  showing_ = true;
  SetText(platform::ToWide(editor_.Text(), CP_UTF8));
  SetCaret(editor_.Caret());
  showing_ = false;
}

void DurationEditControl::Spin(bool up, bool large) {
  TakeCaret();
  editor_.Spin(up, large);
  Show();
}

// True means the key is used up. A digit goes to the editor at the caret; other characters from
// the space upward are swallowed without effect.
bool DurationEditControl::TypedChar(wchar_t key) {
  if (key >= L'0' && key <= L'9') {
    TakeCaret();
    editor_.TypeDigit(static_cast<char>(key));
    Show();
    return true;
  }
  // Control keys (backspace, Tab, Enter, the clipboard's) keep their meaning; the mask has no
  // place for other characters.
  return key >= L' ';
}

void DurationEditControl::EnterEdit() {
  editor_.Enter();
  Show();
}

void DurationEditControl::LeaveEdit() {
  TakeCaret();
  const bool accepted = editor_.Exit();
  Show();
  if (!accepted) PostMessageW(Handle(), kDurationRefusedMessage, 0, 0);
}

void DurationEditControl::TextChanged() {
  if (showing_) return;
  const std::string typed = platform::ToUtf8(Text());
  // Equal text is not set again, which leaves the editor's state as it is.
  if (typed != editor_.Text()) editor_.SetText(typed);
}

LRESULT DurationEditControl::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kDurationRefusedMessage) {
    ShowRefusal();
    return 0;
  }
  return SpinEdit::HandleMessage(message, wparam, lparam);
}

}  // namespace framework::grid
