/*
 * Keeps a duration as a whole number of units of the chosen precision and converts it to and from
 * masked text for an editor. The properties derive the mask and the maximum from the day digits
 * and the precision; the editor holds a stored 32-bit value beside the text being typed. Between
 * Enter and a successful Exit, Duration() parses the text; otherwise it returns the stored value.
 * TypeDigit changes just the text and caret, while Exit, Spin and SetEditValue end in SetDuration,
 * which clamps, stores and writes the text again.
 */
#include "framework/grid/duration_edit.h"

#include <algorithm>
#include <cmath>

#include "framework/data/dataset/variant_convert.h"

namespace framework::grid {

namespace {

std::string TrimTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool IsDurationDigit(char c) { return c >= '0' && c <= '9'; }

int64_t SectionMaximum(TDurationSection section, int day_digits) {
  switch (section) {
    case TDurationSection::dsDays:
      return MaxDurationDays(day_digits);
    case TDurationSection::dsHours:
      return 23;
    case TDurationSection::dsMinutes:
    case TDurationSection::dsSeconds:
      break;
  }
  return 59;
}

}  // namespace

TcxDurationEditProperties::TcxDurationEditProperties() { UpdateEditMask(); }

// The clamp uses the current precision, so the precision has to be set first: 7 digits asked for
// at seconds become 4, and a later change to hours does not bring them back.
void TcxDurationEditProperties::SetMiejscNaDni(int digits) {
  day_digits_ = std::clamp(digits, 0, MaxDayDigits(precision_));
  UpdateEditMask();
}

void TcxDurationEditProperties::SetPrecyzjaWartosci(TcxDurationEditValuePrecision precision) {
  precision_ = precision;
  day_digits_ = std::min(day_digits_, MaxDayDigits(precision_));
  UpdateEditMask();
}

// Runs after a change of digits or precision and overwrites max_value_, so a maximum of the
// caller's own has to be set after those two.
void TcxDurationEditProperties::UpdateEditMask() {
  edit_mask_ = DurationEditMask(day_digits_, precision_);
  max_value_ = GetMaxDuration(day_digits_, precision_);
}

bool TcxDurationEditProperties::IsEditValueValid(const Variant& value) const {
  if (data::IsNullValue(value) || value.type() == kVarDate || value.IsInteger() || value.IsReal() ||
      value.type() == kVarCurrency) {
    return true;
  }
  if (!value.IsText()) return false;
  return ParseTypedDuration(value.text(), day_digits_, precision_).value.has_value();
}

std::string TcxDurationEditProperties::GetDisplayText(const Variant& value, bool focused) const {
  if (data::IsNullValue(value)) return focused ? EmptyDisplayValue() : std::string();
  // ParseText can read a failure as 0, so a text that IsEditValueValid refuses may still get a
  // display text.
  if (value.IsText()) return FormatValue(ParseText(value.text()));
  if (value.IsInteger() || value.IsReal() || value.type() == kVarCurrency) {
    return FormatValue(static_cast<int64_t>(std::llround(static_cast<double>(value.ToNumber()))));
  }
  throw EDurationConversion(std::string(kDurationConversionError));
}

std::string TcxDurationEditProperties::EmptyDisplayValue() const {
  return TrimTrailingBlanks(FormatValue(0));
}

std::string TcxDurationEditProperties::FormatValue(int64_t value) const {
  return FormatDuration(value, day_digits_, precision_);
}

int TcxDurationEditProperties::ParseText(std::string_view text) const {
  return ParseDuration(text, precision_);
}

TcxDurationEdit::TcxDurationEdit(TcxDurationEditProperties properties)
    : properties_(std::move(properties)), text_(properties_.FormatValue(0)) {}

void TcxDurationEdit::SetProperties(const TcxDurationEditProperties& properties) {
  properties_ = properties;
  // Clamps the stored value to the new range; text typed since Enter is replaced by it.
  SetDuration(stored_);
}

int64_t TcxDurationEdit::MinAllowed() const { return std::max<int64_t>(0, properties_.MinValue()); }

int64_t TcxDurationEdit::MaxAllowed() const {
  return std::min(GetMaxDuration(properties_.MiejscNaDni(), properties_.PrecyzjaWartosci()),
                  properties_.MaxValue());
}

int64_t TcxDurationEdit::Duration() const {
  if (!focused_) return std::llabs(static_cast<int64_t>(stored_));
  // A typed text that does not fit reads as the stored value, never wrapped.
  TTypedDuration typed =
      ParseTypedDuration(text_, properties_.MiejscNaDni(), properties_.PrecyzjaWartosci());
  return std::llabs(static_cast<int64_t>(typed.value.value_or(stored_)));
}

void TcxDurationEdit::SetDuration(int64_t value) {
  // std::clamp needs a minimum no greater than the maximum. The day digits are limited so that the
  // maximum fits 32 bits, which keeps the cast from losing anything.
  stored_ = static_cast<int32_t>(std::clamp(value, MinAllowed(), MaxAllowed()));
  text_ = properties_.FormatValue(stored_);
  caret_ = std::min(caret_, static_cast<int>(text_.size()));
}

void TcxDurationEdit::SetEditValue(const Variant& value) {
  int64_t number = 0;
  if (value.IsInteger() || value.IsReal() || value.type() == kVarCurrency) {
    long double n = value.ToNumber();
    // llround gives no usable result for NaN, infinity or a number outside 64 bits, so those leave
    // 0. The bound lies just under the int64_t limit of about 9.22e18.
    if (std::isfinite(static_cast<double>(n)) && std::fabs(static_cast<double>(n)) < 9e18) {
      number = std::llround(static_cast<double>(n));
    }
  } else if (value.IsText()) {
    try {
      number = data::ConvertVariant(value, kVarInt64, data::FormatSettings{}).signed_value();
    } catch (const data::EVariantConversionError&) {
      number = 0;
    }
  }
  SetDuration(number);
}

void TcxDurationEdit::Enter() {
  focused_ = true;
  error_.clear();
}

bool TcxDurationEdit::Exit() {
  TTypedDuration typed =
      ParseTypedDuration(text_, properties_.MiejscNaDni(), properties_.PrecyzjaWartosci());
  // A refusal keeps the focus, the text and the stored value, so the typing can be corrected and
  // Exit called again.
  if (!typed.value) {
    error_ = typed.error;
    return false;
  }
  error_.clear();
  focused_ = false;
  SetDuration(std::llabs(static_cast<int64_t>(*typed.value)));
  caret_ = static_cast<int>(text_.size());
  return true;
}

void TcxDurationEdit::SetCaret(int caret) {
  caret_ = std::clamp(caret, 0, static_cast<int>(text_.size()));
}

void TcxDurationEdit::TypeDigit(char digit) {
  if (!IsDurationDigit(digit)) return;
  const std::string& mask = properties_.EditMask();
  auto skip_literals = [&] {
    while (caret_ < static_cast<int>(text_.size()) && caret_ < static_cast<int>(mask.size()) &&
           mask[caret_] != '0') {
      ++caret_;
    }
  };
  skip_literals();
  if (caret_ >= static_cast<int>(text_.size())) return;
  int day_digits = properties_.MiejscNaDni();
  TDurationSection section = SectionAtCaret(caret_, day_digits, properties_.PrecyzjaWartosci());
  int start = SectionStart(section, day_digits);
  int length = SectionLength(section, day_digits);
  std::string candidate = text_;
  candidate[caret_] = digit;
  int64_t value = 0;
  // The section is judged as it would read with the digit in place: 3 over the second digit of
  // "01" gives 3, within the 23 allowed for hours.
  for (char c : candidate.substr(start, length)) {
    if (IsDurationDigit(c)) value = value * 10 + (c - '0');
  }
  int64_t max = SectionMaximum(section, day_digits);
  if (value <= max) {
    text_ = std::move(candidate);
    ++caret_;
  } else if (caret_ == start) {
    char max_first = std::to_string(max)[0];
    if (digit == '0') {
      // Shifts the section's first digit one on.
      if (caret_ + 1 < static_cast<int>(text_.size())) text_[caret_ + 1] = text_[caret_];
      text_[caret_] = '0';
      ++caret_;
    } else if (digit > max_first) {
      // "7" as the first hour digit is "07".
      text_[caret_] = '0';
      ++caret_;
      text_[caret_] = digit;
      ++caret_;
    } else {
      // "2" over the first digit of "19" is "20".
      text_[caret_] = digit;
      if (caret_ + 1 < static_cast<int>(text_.size())) text_[caret_ + 1] = '0';
      ++caret_;
    }
  } else {
    if (digit == '0') return;
    // With 5 typed over the 0 of minutes "60" the section would be 65, so the 5 becomes the whole
    // section, "05".
    text_[caret_ - 1] = '0';
    text_[caret_] = digit;
    ++caret_;
  }
  skip_literals();
}

void TcxDurationEdit::Spin(bool up, bool large) {
  int day_digits = properties_.MiejscNaDni();
  TcxDurationEditValuePrecision precision = properties_.PrecyzjaWartosci();
  TDurationSection section = SectionAtCaret(caret_, day_digits, precision);
  double increment = large ? properties_.LargeIncrement() : properties_.Increment();
  // The unit is 0 for a section finer than the precision, which makes the step 0 and leaves the
  // value as it was.
  int64_t step = std::llround(increment * static_cast<double>(DurationUnit(section, precision)));
  int64_t current = Duration();
  SetDuration(up ? current + step : current - step);
  // Follows SetDuration because SetCaret clamps to the length of the rewritten text. For hours
  // after 3 day digits the caret lands on 5 + 2 - 1 = 6.
  SetCaret(SectionStart(section, day_digits) + SectionLength(section, day_digits) - 1);
}

}  // namespace framework::grid
