#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "framework/api/variant.h"
#include "framework/data/dataset/format_settings.h"

// A dataset moves its values in the framework's variant: Null, Integer, Int64, Double, Boolean,
// Date (days since 1899-12-30 with the time of day as the fraction), String (UTF-8) and arrays.
// Between those types and text it converts in the locale's formats. Empty counts as Null.
namespace framework::data {

// A value that cannot take the asked type ("abc" as a number, Null as a number).
class EVariantConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A field value whose text does not read as the field's type.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The value as the other type, converting text with `format`; raises EVariantConversionError
// when it cannot (Null converts only to String, as an empty text).
Variant ConvertVariant(const Variant& value, uint16_t type, const FormatSettings& format);
// The value's text form (Null gives an empty text).
std::string VariantText(const Variant& value, const FormatSettings& format);

// Null and Empty both stand for "no value" in a dataset.
inline bool IsNullValue(const Variant& value) {
  return value.IsNull() || value.type() == kVarEmpty;
}

}  // namespace framework::data
