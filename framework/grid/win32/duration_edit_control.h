#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/grid/duration_edit.h"
#include "framework/grid/win32/spin_edit.h"

namespace framework::grid {

// The duration editor on screen: a spin edit showing the portable editor's text in its mask.
// Digits typed go through the mask's rules, the arrow keys and the buttons step the part under
// the caret, and leaving the editor writes the duration back; a typed duration too large for
// the value is refused with a message box and the stored value shown again.
class DurationEditControl : public SpinEdit {
 public:
  DurationEditControl(HWND parent, int id, const RECT& bounds,
                      const TcxDurationEditProperties& properties = {});

  // `MiejscNaDni`, `PrecyzjaWartosci` and the range.
  const TcxDurationEditProperties& Properties() const { return editor_.Properties(); }
  void SetProperties(const TcxDurationEditProperties& properties);
  int64_t Duration() const { return editor_.Duration(); }
  void SetDuration(int64_t value);
  // Writes the typed text back as leaving does; false (with the message shown) when refused.
  bool Commit();

 protected:
  void Spin(bool up, bool large) override;
  bool TypedChar(wchar_t key) override;
  void EnterEdit() override;
  void LeaveEdit() override;
  void TextChanged() override;
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  // Shows the editor's text and caret.
  void Show();
  void TakeCaret();
  void ShowRefusal();

  TcxDurationEdit editor_;
  bool showing_ = false;
};

}  // namespace framework::grid
