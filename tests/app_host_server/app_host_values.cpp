/*
 * Turns attribute values between the VARIANTs that callers pass and the text kept in the
 * configuration, guided by the attribute's schema. StoredText goes from value to text: names are
 * first resolved to a number and the number is then written with the schema's own spelling, so
 * case and spacing in the input do not reach the text. AnswerValue goes back and relies on text in
 * the form StoredText writes. A value that does not fit leaves through Refuse as a ConfigError.
 */
#include "tests/app_host_server/app_host_values.h"

#include <cwctype>

#include "tests/app_host_server/app_host_config.h"

namespace qex::app_host_server {
namespace {

[[noreturn]] void Refuse(const AttributeSchema& attribute, const std::wstring& why) {
  throw ConfigError{HRESULT_FROM_WIN32(ERROR_INVALID_DATA),
                    L"the value of " + attribute.name + L" " + why};
}

std::wstring Trimmed(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return L"";
  return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// The value converted to `type`; raises when it cannot be.
VARIANT Converted(const AttributeSchema& attribute, const VARIANT& value, VARTYPE type) {
  VARIANT converted;
  // VariantChangeType clears its destination before it writes there, so the variant must be
  // initialized first.
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, type))) {
    Refuse(attribute, L"has the wrong type");
  }
  return converted;
}

// The converted BSTR belongs to this function, so it is copied and then cleared. A null BSTR is a
// valid empty string, but std::wstring cannot be built from a null pointer.
std::wstring Text(const AttributeSchema& attribute, const VARIANT& value) {
  VARIANT text = Converted(attribute, value, VT_BSTR);
  std::wstring answer = text.bstrVal != nullptr ? text.bstrVal : L"";
  VariantClear(&text);
  return answer;
}

// "hh:mm:ss", each part two digits, minutes and seconds below 60, after a number of days and a
// "." from a day on.
bool IsTimeSpan(const std::wstring& text) {
  // "1.02:03:04" splits into days "1" and time "02:03:04"; ".02:03:04" fails for its empty days. A
  // second dot stays in the time part and fails the length check.
  const size_t dot = text.find(L'.');
  const std::wstring days = dot == std::wstring::npos ? L"" : text.substr(0, dot);
  const std::wstring time = dot == std::wstring::npos ? text : text.substr(dot + 1);
  if (dot != std::wstring::npos &&
      (days.empty() || days.find_first_not_of(L"0123456789") != std::wstring::npos)) {
    return false;
  }
  // The length is checked first, because the fixed positions below are read without further bounds
  // checks.
  if (time.size() != 8 || time[2] != L':' || time[5] != L':') return false;
  for (const size_t digit : {0, 1, 3, 4, 6, 7}) {
    if (!std::iswdigit(time[digit])) return false;
  }
  // Only the tens digits need the limit: "00:59:59" passes, "00:60:00" does not.
  return time[3] < L'6' && time[6] < L'6';
}

uint32_t NamedNumber(const AttributeSchema& attribute, const std::wstring& name) {
  for (const auto& [known, number] : attribute.names) {
    if (SameText(known, Trimmed(name))) return number;
  }
  Refuse(attribute, L"has no value named " + name);
}

// The number that an enumeration's value name or the flags' names (joined by commas) give.
uint32_t NumberOfNames(const AttributeSchema& attribute, const std::wstring& text) {
  // An enumeration's text is one name as a whole; commas split only flags.
  if (attribute.type == ValueType::kEnum) return NamedNumber(attribute, text);
  uint32_t flags = 0;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(L',', start);
    // For "A, B" the pieces are "A" and " B", and NamedNumber trims the space. At the last name
    // comma is npos, and substr cuts the huge count to the end of the text.
    flags |= NamedNumber(attribute, text.substr(start, comma - start));
    if (comma == std::wstring::npos) return flags;
    start = comma + 1;
  }
}

// The number of an enumeration or flags value given by its names or as the number itself.
uint32_t NumberOfValue(const AttributeSchema& attribute, const VARIANT& value) {
  // Text is looked up by name only, so "3" is refused unless the schema lists a name "3".
  if (value.vt == VT_BSTR)
    return NumberOfNames(attribute, value.bstrVal != nullptr ? value.bstrVal : L"");
  VARIANT number = Converted(attribute, value, VT_UI4);
  return number.ulVal;
}

std::wstring NamesOfNumber(const AttributeSchema& attribute, uint32_t number) {
  std::wstring names;
  for (const auto& [name, flag] : attribute.names) {
    // An enumeration needs the exact number, a flag all its bits. A flag of 0 is left out because
    // (number & 0) == 0 holds for every number. With A=1, B=2 and AB=3, the number 3 gives "A, B,
    // AB", which reads back as 3.
    const bool named =
        attribute.type == ValueType::kEnum ? number == flag : flag != 0 && (number & flag) == flag;
    if (!named) continue;
    if (attribute.type == ValueType::kEnum) return name;
    names += (names.empty() ? L"" : L", ") + name;
  }
  // No flag matches 0, so the first listed name stands for it. The schema needs at least one name,
  // and the text reads back as 0 only if that first name's number is 0.
  if (attribute.type == ValueType::kFlags && number == 0) return attribute.names.front().first;
  if (names.empty()) Refuse(attribute, L"has no name for " + std::to_wstring(number));
  return names;
}

}  // namespace

std::wstring StoredText(const AttributeSchema& attribute, const VARIANT& value) {
  switch (attribute.type) {
    case ValueType::kString:
      return Text(attribute, value);
    case ValueType::kBool: {
      if (value.vt == VT_BOOL) return value.boolVal != VARIANT_FALSE ? L"true" : L"false";
      // A value that is neither a truth value nor text becomes empty text here and is refused
      // below, so the number 1 does not count as true.
      const std::wstring text = value.vt == VT_BSTR ? Trimmed(Text(attribute, value)) : L"";
      if (SameText(text, L"true")) return L"true";
      if (SameText(text, L"false")) return L"false";
      Refuse(attribute, L"is no truth value");
    }
    case ValueType::kUint: {
      VARIANT number = Converted(attribute, value, VT_UI4);
      return std::to_wstring(number.ulVal);
    }
    case ValueType::kTimeSpan: {
      const std::wstring text = value.vt == VT_BSTR ? Text(attribute, value) : L"";
      if (!IsTimeSpan(text)) Refuse(attribute, L"is no time span");
      return text;
    }
    case ValueType::kEnum:
    case ValueType::kFlags:
      return NamesOfNumber(attribute, NumberOfValue(attribute, value));
  }
  Refuse(attribute, L"has an unknown type");
}

// The answer is initialized, not cleared, so a value it already holds would not be freed. For text
// the caller receives a new BSTR to free. Enumeration and flags text with an unlisted name raises
// ConfigError.
void AnswerValue(const AttributeSchema& attribute, const std::wstring& text, VARIANT* answer) {
  VariantInit(answer);
  switch (attribute.type) {
    case ValueType::kBool:
      answer->vt = VT_BOOL;
      answer->boolVal = text == L"true" ? VARIANT_TRUE : VARIANT_FALSE;
      return;
    case ValueType::kUint:
      answer->vt = VT_UI4;
      answer->ulVal = static_cast<ULONG>(std::wcstoul(text.c_str(), nullptr, 10));
      return;
    case ValueType::kEnum:
    case ValueType::kFlags:
      answer->vt = VT_I4;
      answer->lVal = static_cast<LONG>(NumberOfNames(attribute, text));
      return;
    case ValueType::kString:
    case ValueType::kTimeSpan:
      answer->vt = VT_BSTR;
      answer->bstrVal = SysAllocString(text.c_str());
      return;
  }
}

}  // namespace qex::app_host_server
