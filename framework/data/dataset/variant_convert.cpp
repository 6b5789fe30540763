/*
 * Turns dataset values into other types and into text, with the number, Boolean and date forms
 * taken from the caller's FormatSettings. ConvertVariant settles same-type, Null and array cases
 * first, then switches on the target type and reads number and Boolean texts through the local
 * parsers. VariantText goes the other way and also supplies the text quoted in some of the error
 * messages. Nothing is kept between calls, and a refused conversion ends in
 * EVariantConversionError.
 */
#include "framework/data/dataset/variant_convert.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/data/dataset/date_text.h"
#include "framework/data/dataset/text_case.h"

namespace framework::data {
namespace {

// Being noreturn lets ParseBoolean end on it without a return value, and lets the date branch
// dereference its optional right after the check.
[[noreturn]] void CannotConvert(const std::string& text, const char* type) {
  throw EVariantConversionError("Could not convert variant \"" + text + "\" to type (" + type +
                                ")");
}

// Spaces at both ends are allowed, but the rest must be one whole number: " -7" gives -7, while
// "12a" stops at the 'a' and is refused, as is a value beyond 64 bits.
int64_t ParseInteger(const std::string& text, const char* type) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && text[start] == ' ') ++start;
  while (end > start && text[end - 1] == ' ') --end;
  const char* first = text.data() + start;
  // from_chars takes a minus sign but no plus sign, so a leading plus is stepped over first.
  if (start < end && *first == '+') ++first;
  int64_t value = 0;
  auto [ptr, error] = std::from_chars(first, text.data() + end, value);
  if (error != std::errc() || ptr != text.data() + end || first == text.data() + end) {
    CannotConvert(text, type);
  }
  return value;
}

double ParseDouble(const std::string& text, const FormatSettings& format) {
  std::string plain = text;
  // With ',' as the separator, a '.' must be refused before the swap below, or "1.5" would pass as
  // if it were "1,5".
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
  // strtod would also take "inf", "nan", hexadecimal and leading tabs; this character set keeps
  // them out.
  if (plain.find_first_not_of("0123456789+-.eE") != std::string::npos) {
    CannotConvert(text, "Double");
  }
  errno = 0;
  char* parse_end = nullptr;
  double value = std::strtod(plain.c_str(), &parse_end);
  // Catches text that strtod reads only in part, such as "1-2", and values out of range, such as
  // "1e999".
  if (parse_end != plain.c_str() + plain.size() || errno == ERANGE) CannotConvert(text, "Double");
  return value;
}

bool ParseBoolean(const std::string& text, const FormatSettings& format) {
  std::string upper = UpperCase(text);
  if (upper == UpperCase(format.true_text) || upper == "TRUE") return true;
  if (upper == UpperCase(format.false_text) || upper == "FALSE") return false;
  CannotConvert(text, "Boolean");
}

}  // namespace

Variant ConvertVariant(const Variant& value, uint16_t type, const FormatSettings& format) {
  const uint16_t from = value.type();
  // Comes before the Null and array checks, so Null to Null and array to array pass through
  // unchanged.
  if (type == from) return value;
  if (IsNullValue(value)) {
    if (type == kVarString) return Variant::String(std::string());
    throw EVariantConversionError("Could not convert variant of type (Null) into another type");
  }
  if (value.IsArray() || type == kVarArray || type == kVarNull) {
    throw EVariantConversionError("Invalid variant type conversion");
  }
  switch (type) {
    case kVarString:
      return Variant::String(VariantText(value, format));
    case kVarInteger:
    case kVarInt64: {
      int64_t number = 0;
      if (value.IsInteger()) {
        // True becomes -1, not 1, whatever nonzero number is stored.
        number = from == kVarBoolean ? (value.signed_value() != 0 ? -1 : 0) : value.signed_value();
      } else if (value.IsReal()) {
        const double real = value.real_value();
        // llround has no defined result for NaN, infinity or values outside int64_t; the bound
        // sits just under 2^63, about 9.223e18.
        if (!std::isfinite(real) || std::fabs(real) > 9.2e18) {
          CannotConvert(VariantText(value, format), "Int64");
        }
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        number = std::llround(real);
      } else {
        number = ParseInteger(value.text(), type == kVarInteger ? "Integer" : "Int64");
      }
      if (type == kVarInt64) return Variant::Int64(number);
      // Text is parsed as 64 bits even for Integer, so "99999999999" gets this far and is refused
      // here instead of being cut down.
      if (number < INT32_MIN || number > INT32_MAX) {
        CannotConvert(VariantText(value, format), "Integer");
      }
      return Variant::Integer(static_cast<int32_t>(number));
    }
    case kVarDouble:
    case kVarDate: {
      double number = 0;
      if (value.IsInteger()) {
        number = from == kVarBoolean ? (value.signed_value() != 0 ? -1 : 0)
                                     : static_cast<double>(value.signed_value());
      } else if (value.IsReal()) {
        number = value.real_value();
      } else if (type == kVarDate) {
        auto date = ParseDateTimeText(value.text(), format);
        if (!date) CannotConvert(value.text(), "Date");
        return Variant::Date(*date);
      } else {
        number = ParseDouble(value.text(), format);
      }
      // A number turned into a date is taken as its day count, so 45352 becomes 2024-03-01.
      return type == kVarDate ? Variant::Date(number) : Variant::Double(number);
    }
    case kVarBoolean:
      if (value.IsInteger()) return Variant::Boolean(value.signed_value() != 0);
      if (value.IsReal()) return Variant::Boolean(value.real_value() != 0);
      return Variant::Boolean(ParseBoolean(value.text(), format));
    default:
      throw EVariantConversionError("Invalid variant type conversion");
  }
}

std::string VariantText(const Variant& value, const FormatSettings& format) {
  if (IsNullValue(value)) return std::string();
  switch (value.type()) {
    case kVarBoolean:
      return value.signed_value() != 0 ? format.true_text : format.false_text;
    case kVarDate:
      return DateTimeText(value.real_value(), format);
    case kVarSingle:
    case kVarDouble: {
      char buffer[40];
      // Fifteen significant digits hide binary noise, so 0.1 prints as "0.1"; longer numbers are
      // rounded, and 1234567890123456 prints as "1.23456789012346E+15".
      std::snprintf(buffer, sizeof buffer, "%.15G", value.real_value());
      std::string text = buffer;
      for (char& c : text) {
        if (c == '.') c = format.decimal_separator;
      }
      return text;
    }
    case kVarArray:
      throw EVariantConversionError("Invalid variant type conversion");
    default:
      return value.ToText();
  }
}

}  // namespace framework::data
