#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "framework/data/dataset/format_settings.h"

namespace framework::data {

// The variant types a dataset moves values in. Text is UTF-8.
enum class VarType { kNull, kInteger, kInt64, kDouble, kBoolean, kDate, kString, kArray };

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

// Tagged date: days since 1899-12-30 with the time of day as the fraction.
struct DateValue {
  double days = 0;
  bool operator==(const DateValue&) const = default;
};

class Variant {
 public:
  Variant() = default;
  Variant(int32_t value) : value_(value) {}
  Variant(int64_t value) : value_(value) {}
  Variant(double value) : value_(value) {}
  Variant(bool value) : value_(value) {}
  Variant(DateValue value) : value_(value) {}
  Variant(std::string value) : value_(std::move(value)) {}
  Variant(const char* value) : value_(std::string(value)) {}
  Variant(std::vector<Variant> items) : value_(std::move(items)) {}

  VarType Type() const { return static_cast<VarType>(value_.index()); }
  bool IsNull() const { return Type() == VarType::kNull; }
  bool IsArray() const { return Type() == VarType::kArray; }

  int32_t AsInteger() const { return std::get<int32_t>(value_); }
  int64_t AsInt64() const { return std::get<int64_t>(value_); }
  double AsDouble() const { return std::get<double>(value_); }
  bool AsBoolean() const { return std::get<bool>(value_); }
  DateValue AsDate() const { return std::get<DateValue>(value_); }
  const std::string& AsString() const { return std::get<std::string>(value_); }
  const std::vector<Variant>& Items() const { return std::get<std::vector<Variant>>(value_); }

  // The value as the other type, converting text with `format`; raises
  // EVariantConversionError when it cannot (Null converts only to Null).
  Variant ConvertTo(VarType type, const FormatSettings& format) const;
  // The value's text form (Null gives an empty text).
  std::string ToText(const FormatSettings& format) const;

  bool operator==(const Variant&) const = default;

 private:
  std::variant<std::monostate, int32_t, int64_t, double, bool, DateValue, std::string,
               std::vector<Variant>>
      value_;
};

}  // namespace framework::data
