#include "framework/api/key_compare.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/locale.h"
#include "unicode/utf8.h"

namespace framework {
namespace {

template <class T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

std::u16string_view TextOf(const VqVariant& part) {
  const std::basic_string_view<OLECHAR> text = TextOfVqVariant(part);
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

bool IsNumberType(uint16_t type) {
  return IsIntegerType(type) || type == kVarSingle || type == kVarDouble || type == kVarDate;
}

// Integers of any width and sign, compared exactly: `a` and `b` hold the values' bits, widened.
int CompareIntegers(uint16_t a_type, int64_t a, uint16_t b_type, int64_t b) {
  const bool a_negative = !IsUnsignedType(a_type) && a < 0;
  const bool b_negative = !IsUnsignedType(b_type) && b < 0;
  if (a_negative != b_negative) return a_negative ? -1 : 1;
  if (a_negative) return Sign(a, b);
  return Sign(static_cast<uint64_t>(a), static_cast<uint64_t>(b));
}

// Two numbers by value: integers (Currency apart, it counts ten-thousandths) exactly, the rest
// as long doubles.
int CompareNumbers(const VqVariant& a, const VqVariant& b) {
  const bool a_integer = IsIntegerType(a.vt) && (a.vt == kVarCurrency) == (b.vt == kVarCurrency);
  if (a_integer && IsIntegerType(b.vt)) return CompareIntegers(a.vt, a.integer, b.vt, b.integer);
  return Sign(FromVqVariant(a).ToNumber(), FromVqVariant(b).ToNumber());
}

// The number a text reads as: blanks around, a sign, digits with the decimal separator, an
// exponent; nothing else.
std::optional<long double> TextAsNumber(std::u16string_view text, char16_t decimal_separator) {
  const auto blank = [](char16_t unit) { return unit == u' ' || unit == u'\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  std::string ascii;
  size_t digits = 0;
  size_t i = 0;
  const auto take_digits = [&] {
    size_t taken = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++taken) {
      ascii += static_cast<char>(text[i]);
    }
    return taken;
  };
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
    ascii += static_cast<char>(text[i++]);
  digits += take_digits();
  if (i < text.size() && text[i] == decimal_separator) {
    ++i;
    ascii += '.';
    digits += take_digits();
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
      ascii += static_cast<char>(text[i++]);
    }
    if (take_digits() == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  return std::strtold(ascii.c_str(), nullptr);
}

// A text against a number: as the number the text reads as; a text that reads as no number
// sorts after every number. Result for `text` against `number`.
int CompareTextWithNumber(const VqVariant& text, const VqVariant& number,
                          const TextCollation& texts) {
  const std::optional<long double> value = TextAsNumber(TextOf(text), texts.decimal_separator());
  if (!value) return 1;
  return Sign(*value, FromVqVariant(number).ToNumber());
}

// A part as text, for the comparison an 8-bit string decides: a text as it is, any other part
// written out.
std::u16string_view PartText(const VqVariant& part, std::u16string& written) {
  if (IsTextType(part.vt)) return TextOf(part);
  written = unicode::Utf8ToUtf16(FromVqVariant(part).ToText());
  return written;
}

int KindRank(uint16_t type) {
  if (IsTextType(type)) return 2;
  return IsNumberType(type) ? 1 : 0;
}

// One position of two keys.
int ComparePart(const VqVariant& a, const VqVariant& b, bool case_sensitive, uint16_t decisive_type,
                const TextCollation& texts) {
  if ((a.vt == kVarNull) != (b.vt == kVarNull)) return a.vt == kVarNull ? -1 : 1;
  if (a.vt == kVarNull) return 0;
  // Parts of one integer type, the common case of a tree's keys, compare by value at once.
  if (a.vt == b.vt && IsIntegerType(a.vt) && decisive_type != kVarString) {
    return CompareIntegers(a.vt, a.integer, b.vt, b.integer);
  }
  const bool a_text = IsTextType(a.vt);
  const bool b_text = IsTextType(b.vt);
  if (decisive_type == kVarString) {
    std::u16string a_written;
    std::u16string b_written;
    return texts.Compare(PartText(a, a_written), PartText(b, b_written), !case_sensitive);
  }
  if (a_text && b_text) return texts.Compare(TextOf(a), TextOf(b), false);
  const int a_rank = KindRank(a.vt);
  const int b_rank = KindRank(b.vt);
  if (a_rank == 0 || b_rank == 0) return Sign(a_rank, b_rank);
  if (a_text) return CompareTextWithNumber(a, b, texts);
  if (b_text) return -CompareTextWithNumber(b, a, texts);
  return CompareNumbers(a, b);
}

}  // namespace

TextCollation::TextCollation(platform::Locale* locale) : locale_(locale) {
  if (locale_ == nullptr) return;
  const std::u16string separator = unicode::Utf8ToUtf16(locale_->UserFormats().decimal_separator);
  if (separator.size() == 1) decimal_separator_ = separator[0];
}

int TextCollation::Compare(std::u16string_view a, std::u16string_view b, bool upper_cased) const {
  // The same units are the same text in every locale, in either case.
  if (a == b) return 0;
  if (locale_ != nullptr) return locale_->CompareUtf16(a, b, upper_cased);
  const auto unit_order = [upper_cased](char16_t unit) {
    return upper_cased && unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit;
  };
  const auto order = std::lexicographical_compare_three_way(
      a.begin(), a.end(), b.begin(), b.end(),
      [&](char16_t x, char16_t y) { return unit_order(x) <=> unit_order(y); });
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int CompareKeys(std::span<const VqVariant> key, std::span<const VqVariant> other,
                bool case_sensitive, std::span<const VqVariant> decisive,
                const TextCollation& texts) {
  const size_t common = std::min(key.size(), other.size());
  for (size_t i = 0; i < common; ++i) {
    const int order = ComparePart(key[i], other[i], case_sensitive, decisive[i].vt, texts);
    if (order != 0) return order;
  }
  return Sign(key.size(), other.size());
}

}  // namespace framework
