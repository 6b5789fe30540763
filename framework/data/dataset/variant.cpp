/*
 * Converts variants between types and writes them as text under given format settings. ConvertTo
 * settles equal types, Null and arrays first, then switches on the target and, inside it, on the
 * source; texts go through the strict parsers above it, which raise instead of guessing. ToText is
 * the way to a string and also supplies the value shown in some of the errors.
 */
#include "framework/data/dataset/variant.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/data/dataset/date_text.h"
#include "framework/data/dataset/text_case.h"

namespace framework::data {
namespace {

// Being noreturn, it lets ParseBoolean end without a return value.
[[noreturn]] void CannotConvert(const std::string& text, const char* type) {
  throw EVariantConversionError("Could not convert variant \"" + text + "\" to type (" + type +
                                ")");
}

int64_t ParseInteger(const std::string& text, const char* type) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && text[start] == ' ') ++start;
  while (end > start && text[end - 1] == ' ') --end;
  const char* first = text.data() + start;
  // from_chars takes a minus sign but no plus sign, so a leading plus is skipped here.
  if (start < end && *first == '+') ++first;
  int64_t value = 0;
  auto [ptr, error] = std::from_chars(first, text.data() + end, value);
  // Fails on a number outside 64 bits, on leftovers as in 12a, and on a text with nothing but
  // blanks or a sign.
  if (error != std::errc() || ptr != text.data() + end || first == text.data() + end) {
    CannotConvert(text, type);
  }
  return value;
}

double ParseDouble(const std::string& text, const FormatSettings& format) {
  std::string plain = text;
  // Once the separator has been turned into a point, the two could not be told apart: with a
  // decimal comma, 1.234 would pass as a fraction. It is refused instead.
  if (format.decimal_separator != '.' && plain.find('.') != std::string::npos) {
    CannotConvert(text, "Double");
  }
  for (char& c : plain) {
    if (c == format.decimal_separator) c = '.';
  }
  size_t start = plain.find_first_not_of(' ');
  size_t end = plain.find_last_not_of(' ');
  if (start == std::string::npos) CannotConvert(text, "Double");
  plain = plain.substr(start, end - start + 1);
  // strtod alone would also accept words such as inf and nan, and hexadecimal numbers.
  if (plain.find_first_not_of("0123456789+-.eE") != std::string::npos) {
    CannotConvert(text, "Double");
  }
  // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
  // spoil a good number.
  errno = 0;
  char* parse_end = nullptr;
  double value = std::strtod(plain.c_str(), &parse_end);
  if (parse_end != plain.c_str() + plain.size() || errno == ERANGE) CannotConvert(text, "Double");
  return value;
}

bool ParseBoolean(const std::string& text, const FormatSettings& format) {
  std::string upper = UpperCase(text);
  // The fixed English words are accepted beside the locale's texts, in any case. Blanks are not
  // trimmed, so a padded word fails.
  if (upper == UpperCase(format.true_text) || upper == "TRUE") return true;
  if (upper == UpperCase(format.false_text) || upper == "FALSE") return false;
  CannotConvert(text, "Boolean");
}

}  // namespace

Variant Variant::ConvertTo(VarType type, const FormatSettings& format) const {
  // This also lets Null and arrays through to their own type; any other conversion of an array is
  // refused below.
  if (type == Type()) return *this;
  if (IsNull()) {
    if (type == VarType::kString) return std::string();
    throw EVariantConversionError("Could not convert variant of type (Null) into another type");
  }
  if (IsArray() || type == VarType::kArray || type == VarType::kNull) {
    throw EVariantConversionError("Invalid variant type conversion");
  }
  switch (type) {
    case VarType::kString:
      return ToText(format);
    case VarType::kInteger:
    case VarType::kInt64: {
      int64_t value = 0;
      switch (Type()) {
        case VarType::kInteger:
          value = AsInteger();
          break;
        case VarType::kInt64:
          value = AsInt64();
          break;
        case VarType::kBoolean:
          // True becomes -1, as in Automation variants; the way back takes every nonzero number as
          // true.
          value = AsBoolean() ? -1 : 0;
          break;
        case VarType::kDouble:
        case VarType::kDate: {
          double number = Type() == VarType::kDouble ? AsDouble() : AsDate().days;
          // llround has no defined result outside 64 bits, so NaN, infinities and values near the
          // limit of about 9.22e18 are stopped first.
          if (!std::isfinite(number) || std::fabs(number) > 9.2e18) {
            CannotConvert(ToText(format), "Int64");
          }
          // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. A date loses its time of
          // day and moves to the next day from noon on.
          value = std::llround(number);
          break;
        }
        default:
          // A text must already be a whole number; it is not read as a fraction and rounded, so
          // 2,5 raises.
          value = ParseInteger(AsString(), type == VarType::kInteger ? "Integer" : "Int64");
      }
      if (type == VarType::kInt64) return value;
      // The value is worked out in 64 bits so that the range can be tested before narrowing:
      // 3000000000 is fine as Int64 but raises as Integer.
      if (value < INT32_MIN || value > INT32_MAX) CannotConvert(ToText(format), "Integer");
      return static_cast<int32_t>(value);
    }
    case VarType::kDouble:
    case VarType::kDate: {
      double value = 0;
      switch (Type()) {
        case VarType::kInteger:
          value = AsInteger();
          break;
        case VarType::kInt64:
          value = static_cast<double>(AsInt64());
          break;
        case VarType::kBoolean:
          value = AsBoolean() ? -1 : 0;
          break;
        case VarType::kDouble:
          value = AsDouble();
          break;
        case VarType::kDate:
          value = AsDate().days;
          break;
        default:
          // A text becomes a date only through the pictures. The number 45352 converts to
          // 2024-03-01, but the text 45352 raises in the default formats.
          if (type == VarType::kDate) {
            auto date = ParseDateTimeText(AsString(), format);
            if (!date) CannotConvert(AsString(), "Date");
            return DateValue{*date};
          }
          value = ParseDouble(AsString(), format);
      }
      if (type == VarType::kDate) return DateValue{value};
      return value;
    }
    case VarType::kBoolean:
      switch (Type()) {
        case VarType::kInteger:
          return AsInteger() != 0;
        case VarType::kInt64:
          return AsInt64() != 0;
        case VarType::kDouble:
          return AsDouble() != 0;
        case VarType::kDate:
          return AsDate().days != 0;
        default:
          return ParseBoolean(AsString(), format);
      }
    default:
      throw EVariantConversionError("Invalid variant type conversion");
  }
}

std::string Variant::ToText(const FormatSettings& format) const {
  switch (Type()) {
    case VarType::kNull:
      return std::string();
    case VarType::kInteger:
      return std::to_string(AsInteger());
    case VarType::kInt64:
      return std::to_string(AsInt64());
    case VarType::kBoolean:
      return AsBoolean() ? format.true_text : format.false_text;
    case VarType::kDate:
      return DateTimeText(AsDate().days, format);
    case VarType::kString:
      return AsString();
    case VarType::kDouble: {
      char buffer[40];
      // Fifteen significant digits hide binary noise, so 0.1 stays 0.1. Large values turn to an
      // exponent, as in 1E+15, which ParseDouble accepts; the longest result fits well within the
      // buffer.
      std::snprintf(buffer, sizeof buffer, "%.15G", AsDouble());
      std::string text = buffer;
      for (char& c : text) {
        if (c == '.') c = format.decimal_separator;
      }
      return text;
    }
    case VarType::kArray:
      break;
  }
  throw EVariantConversionError("Invalid variant type conversion");
}

}  // namespace framework::data
