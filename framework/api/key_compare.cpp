#include "framework/api/key_compare.h"

#include <algorithm>

#include "framework/api/polish_text.h"

namespace framework {
namespace {

int KindRank(const Variant& value) {
  if (value.IsText()) return 2;
  if (value.IsInteger() || value.IsReal()) return 1;
  return 0;
}

bool IsUnsigned(const Variant& value) {
  const uint16_t type = value.type();
  return type == kVarByte || type == kVarWord || type == kVarLongWord || type == kVarUInt64;
}

template <class T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Integers of any width and sign, compared exactly.
int CompareIntegers(const Variant& a, const Variant& b) {
  const bool a_negative = !IsUnsigned(a) && a.signed_value() < 0;
  const bool b_negative = !IsUnsigned(b) && b.signed_value() < 0;
  if (a_negative != b_negative) return a_negative ? -1 : 1;
  if (a_negative) return Sign(a.signed_value(), b.signed_value());
  return Sign(a.unsigned_value(), b.unsigned_value());
}

int CompareTexts(std::string_view a, std::string_view b, bool case_sensitive) {
  return case_sensitive ? PolishCompare(a, b) : PolishCompareIgnoringCase(a, b);
}

// A part that is no text is compared as its text; a text part is not copied.
int CompareAsTexts(const Variant& a, const Variant& b, bool case_sensitive) {
  if (a.IsText() && b.IsText()) return CompareTexts(a.text(), b.text(), case_sensitive);
  return CompareTexts(a.ToText(), b.ToText(), case_sensitive);
}

}  // namespace

int CompareVariants(const Variant& a, const Variant& b) {
  // Parts of one integer type, the common case of a tree's keys, compare by value at once.
  if (a.type() == b.type() && a.IsInteger()) return CompareIntegers(a, b);
  const int rank = KindRank(a);
  if (rank != KindRank(b)) return Sign(rank, KindRank(b));
  if (rank == 0) return 0;
  if (rank == 2) return PolishCompare(a.text(), b.text());
  const bool a_currency = a.type() == kVarCurrency;
  if (a.IsInteger() && b.IsInteger() && a_currency == (b.type() == kVarCurrency)) {
    return CompareIntegers(a, b);
  }
  return Sign(a.ToNumber(), b.ToNumber());
}

int CompareKeys(std::span<const Variant> key, std::span<const Variant> other, bool case_sensitive,
                std::span<const Variant> decisive) {
  const size_t common = std::min(key.size(), other.size());
  for (size_t i = 0; i < common; ++i) {
    const Variant& a = key[i];
    const Variant& b = other[i];
    int order = 0;
    if (a.IsNull() != b.IsNull()) {
      order = a.IsNull() ? -1 : 1;
    } else if (a.IsNull()) {
      order = 0;
    } else if (decisive[i].type() == kVarString) {
      order = CompareAsTexts(a, b, case_sensitive);
    } else {
      order = CompareVariants(a, b);
    }
    if (order != 0) return order;
  }
  return Sign(key.size(), other.size());
}

}  // namespace framework
