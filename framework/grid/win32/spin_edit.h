#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "framework/grid/win32/control_window.h"

namespace framework::grid {

// The spin editor: an edit with up and down buttons beside it. The buttons and the arrow keys
// (Up and Down by Increment, Page Up and Page Down by LargeIncrement) step the value; the
// editor tells its parent of each text change with WM_COMMAND EN_CHANGE and its own id.
class SpinEdit : public ControlWindow {
 public:
  SpinEdit(HWND parent, int id, const RECT& bounds);
  ~SpinEdit() override;

  HWND EditWindow() const { return edit_; }
  HWND ButtonsWindow() const { return buttons_; }

  std::wstring Text() const;
  void SetText(std::wstring_view text);
  // The caret: a 0-based character position.
  int Caret() const;
  void SetCaret(int position);
  void SetFont(HFONT font);

  double Increment() const { return increment_; }
  void SetIncrement(double increment) { increment_ = increment; }
  double LargeIncrement() const { return large_increment_; }
  void SetLargeIncrement(double increment) { large_increment_ = increment; }
  int MinValue() const { return min_value_; }
  void SetMinValue(int value) { min_value_ = value; }
  // The largest value; MinValue and MaxValue both 0 leave the value unbounded.
  int MaxValue() const { return max_value_; }
  void SetMaxValue(int value) { max_value_ = value; }
  // Asked first about each key pressed in the edit; true keeps the key from the editor. The
  // handler must not destroy the editor (it posts a message for that).
  void SetKeyHandler(std::function<bool(WPARAM key)> handler) { key_handler_ = std::move(handler); }

 protected:
  // One step up or down by Increment (LargeIncrement when `large`). The spin editor's own step:
  // the integer of the text plus the increment, kept within MinValue..MaxValue.
  virtual void Spin(bool up, bool large);
  // The edit got or lost the focus.
  virtual void EnterEdit() {}
  virtual void LeaveEdit() {}
  // The edit's text changed (typed, pasted or set).
  virtual void TextChanged() {}
  // A key typed into the edit; true when it was handled and must not reach the edit.
  virtual bool TypedChar(wchar_t key) { return false; }
  // The value kept within MinValue..MaxValue (unless both are 0).
  long long Clamp(long long value) const;

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  static LRESULT CALLBACK EditProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR id, DWORD_PTR data);
  void Layout();

  int id_;
  HWND edit_ = nullptr;
  HWND buttons_ = nullptr;
  double increment_ = 1;
  double large_increment_ = 10;
  int min_value_ = 0;
  int max_value_ = 0;
  std::function<bool(WPARAM key)> key_handler_;
};

}  // namespace framework::grid
