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

template <class T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Integers of any width and sign, compared exactly: `a` and `b` hold the values' bits, widened.
int CompareIntegers(uint16_t a_type, int64_t a, uint16_t b_type, int64_t b) {
  const bool a_negative = !IsUnsignedType(a_type) && a < 0;
  const bool b_negative = !IsUnsignedType(b_type) && b < 0;
  if (a_negative != b_negative) return a_negative ? -1 : 1;
  if (a_negative) return Sign(a, b);
  return Sign(static_cast<uint64_t>(a), static_cast<uint64_t>(b));
}

int CompareIntegers(const Variant& a, const Variant& b) {
  return CompareIntegers(a.type(), a.signed_value(), b.type(), b.signed_value());
}

template <class Text>
int CompareTexts(Text a, Text b, bool case_sensitive) {
  return case_sensitive ? PolishCompare(a, b) : PolishCompareIgnoringCase(a, b);
}

// A part that is no text is compared as its text; a text part is not copied.
int CompareAsTexts(const Variant& a, const Variant& b, bool case_sensitive) {
  if (a.IsText() && b.IsText()) return CompareTexts(a.text(), b.text(), case_sensitive);
  return CompareTexts<std::string_view>(a.ToText(), b.ToText(), case_sensitive);
}

// One position of two keys as the interface carries them.
int ComparePart(const VqVariant& a, const VqVariant& b, bool case_sensitive,
                uint16_t decisive_type) {
  if ((a.vt == kVarNull) != (b.vt == kVarNull)) return a.vt == kVarNull ? -1 : 1;
  if (a.vt == kVarNull) return 0;
  const bool as_texts = decisive_type == kVarString;
  const bool a_text = IsTextType(a.vt);
  const bool b_text = IsTextType(b.vt);
  if (a_text && b_text) {
    return CompareTexts(TextOfVqVariant(a), TextOfVqVariant(b), case_sensitive || !as_texts);
  }
  if (a.vt == b.vt && IsIntegerType(a.vt) && !as_texts) {
    return CompareIntegers(a.vt, a.integer, b.vt, b.integer);
  }
  if (a_text != b_text && !as_texts) return a_text ? 1 : -1;  // texts after every other kind
  // Parts that are no texts read without allocating; a number compared as text is written out.
  const Variant left = FromVqVariant(a);
  const Variant right = FromVqVariant(b);
  return as_texts ? CompareAsTexts(left, right, case_sensitive) : CompareVariants(left, right);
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

int CompareKeys(std::span<const VqVariant> key, std::span<const VqVariant> other,
                bool case_sensitive, std::span<const VqVariant> decisive) {
  const size_t common = std::min(key.size(), other.size());
  for (size_t i = 0; i < common; ++i) {
    const int order = ComparePart(key[i], other[i], case_sensitive, decisive[i].vt);
    if (order != 0) return order;
  }
  return Sign(key.size(), other.size());
}

}  // namespace framework
