/*
 * Builds form values by setting the tag and the payload field that belongs to it. The other fields
 * stay at their defaults, so values built alike also match when compared field by field. Payloads
 * are not checked against the tag here; a caller that names the tag must pick one that can hold
 * the value.
 */
#include "setup/dialogs/forms/form_stream.h"

#include <iterator>
#include <utility>

namespace qex {

FormValue IntegerValue(int64_t value) {
  // The narrowest range is tested first: 127 becomes vaInt8, 128 and 300 become vaInt16.
  if (value >= INT8_MIN && value <= INT8_MAX) return TypedInteger(TValueType::vaInt8, value);
  if (value >= INT16_MIN && value <= INT16_MAX) return TypedInteger(TValueType::vaInt16, value);
  if (value >= INT32_MIN && value <= INT32_MAX) return TypedInteger(TValueType::vaInt32, value);
  return TypedInteger(TValueType::vaInt64, value);
}

FormValue EmptyValue(TValueType type) {
  FormValue v;
  v.type = type;
  return v;
}

FormValue TypedInteger(TValueType type, int64_t value) {
  FormValue v;
  v.type = type;
  v.integer = value;
  return v;
}

FormValue BooleanValue(bool value) {
  FormValue v;
  v.type = value ? TValueType::vaTrue : TValueType::vaFalse;
  return v;
}

FormValue IdentValue(std::string ident) {
  FormValue v;
  v.type = TValueType::vaIdent;
  v.text = std::move(ident);
  return v;
}

FormValue StringValue(std::string text) {
  FormValue v;
  // The size must be read before the move below empties the text. 255 is the most that a one-byte
  // length can state.
  v.type = text.size() <= 255 ? TValueType::vaString : TValueType::vaLString;
  v.text = std::move(text);
  return v;
}

FormValue RealValue(TValueType type, double value) {
  FormValue v;
  v.type = type;
  v.real = value;
  return v;
}

std::string ValueTypeName(TValueType type) {
  // Indexed by tag number, so the order must match TValueType, and a new tag needs its name at the
  // same place.
  static constexpr const char* kNames[] = {
      "vaNull",    "vaList",  "vaInt8",       "vaInt16",  "vaInt32",    "vaExtended",
      "vaString",  "vaIdent", "vaFalse",      "vaTrue",   "vaBinary",   "vaSet",
      "vaLString", "vaNil",   "vaCollection", "vaSingle", "vaCurrency", "vaDate",
      "vaWString", "vaInt64", "vaUTF8String",
  };
  const auto index = static_cast<size_t>(type);
  if (index < std::size(kNames)) return kNames[index];
  return "tag " + std::to_string(index);
}

}  // namespace qex
