#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/api/variant.h"
#include "framework/grid/duration.h"
#include "framework/grid/grid_types.h"

// The duration editor's portable state: its properties (day digits, precision, the mask, the
// range), its text with the caret, typed digits, spin steps and the value written back. The
// Win32 spin edit shows this state and forwards keys and buttons to it.
namespace framework::grid {

inline constexpr std::string_view kDurationConversionError = "Nie można skonwertować do typu czas";

class TcxDurationEditProperties {
 public:
  TcxDurationEditProperties();

  int MiejscNaDni() const { return day_digits_; }
  // Limited to the digits whose maximum fits 32 bits at the precision.
  void SetMiejscNaDni(int digits);
  TcxDurationEditValuePrecision PrecyzjaWartosci() const { return precision_; }
  void SetPrecyzjaWartosci(TcxDurationEditValuePrecision precision);

  const std::string& EditMask() const { return edit_mask_; }
  int64_t MinValue() const { return min_value_; }
  void SetMinValue(int64_t value) { min_value_ = value; }
  int64_t MaxValue() const { return max_value_; }
  void SetMaxValue(int64_t value) { max_value_ = value; }
  double Increment() const { return increment_; }
  void SetIncrement(double value) { increment_ = value; }
  double LargeIncrement() const { return large_increment_; }
  void SetLargeIncrement(double value) { large_increment_ = value; }

  // A value the editor accepts: Null, a date, a number, or a text that parses and formats.
  bool IsEditValueValid(const Variant& value) const;
  // The text shown for an edit value; Null shows the formatted 0 when focused, else nothing.
  // A value of another kind raises EDurationConversion.
  std::string GetDisplayText(const Variant& value, bool focused) const;
  // The formatted 0 without trailing blanks.
  std::string EmptyDisplayValue() const;
  // The text of a value and the value of a text.
  std::string FormatValue(int64_t value) const;
  int ParseText(std::string_view text) const;

 private:
  void UpdateEditMask();

  int day_digits_ = 3;
  TcxDurationEditValuePrecision precision_ = vpSeconds;
  std::string edit_mask_;
  int64_t min_value_ = 0;
  int64_t max_value_ = 0;
  double increment_ = 1;
  double large_increment_ = 10;
};

// A value of a kind the duration editor cannot show.
class EDurationConversion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The editor: the text in the mask, the caret (0-based) and the stored integer.
class TcxDurationEdit {
 public:
  explicit TcxDurationEdit(TcxDurationEditProperties properties = {});

  const TcxDurationEditProperties& Properties() const { return properties_; }
  // Copies the properties and shows the value again in the new mask.
  void SetProperties(const TcxDurationEditProperties& properties);

  // The value: when focused, the text parsed (a text that does not fit reads as the stored
  // value); else the stored value; always its absolute value.
  int64_t Duration() const;
  // Clamped into max(0, MinValue) .. min(GetMaxDuration, MaxValue), stored and shown.
  void SetDuration(int64_t value);
  // From a variant: as an integer, 0 when it is none.
  void SetEditValue(const Variant& value);
  Variant EditValue() const { return Variant::Integer(stored_); }
  void Clear() { SetDuration(0); }

  bool Focused() const { return focused_; }
  void Enter();
  // Leaving writes the duration back through SetDuration (clamping the typed value), puts the
  // caret at the end, and refuses a typed value that does not fit: false with `Error()` set,
  // and the stored value kept.
  bool Exit();
  const std::string& Error() const { return error_; }

  const std::string& Text() const { return text_; }
  // Typed text (a paste); the next Exit reads it.
  void SetText(std::string text) { text_ = std::move(text); }
  int Caret() const { return caret_; }
  void SetCaret(int caret);

  // A digit typed at the caret, with the mask's rules for a section out of range; the caret
  // then moves past the digit and the mask's literals.
  void TypeDigit(char digit);
  // The spin buttons or the arrow keys: the increment (large with Page keys) in the unit of
  // the section under the caret, up or down; the caret goes to the section's last digit.
  void Spin(bool up, bool large = false);

 private:
  int64_t MaxAllowed() const;
  int64_t MinAllowed() const;

  TcxDurationEditProperties properties_;
  int32_t stored_ = 0;
  std::string text_;
  int caret_ = 0;
  bool focused_ = false;
  std::string error_;
};

}  // namespace framework::grid
