#pragma once

// The order of sorted-tree keys: parts compared position by position, texts by the user's
// locale.

#include <span>
#include <string_view>

#include "framework/api/variant.h"

namespace platform {
class Locale;
}

namespace framework {

// How a tree compares texts: by the user's locale, and how it reads a text as a number (with
// the locale's decimal separator).
class TextCollation {
 public:
  // Without a locale (only tests make trees so) texts compare by their UTF-16 units, upper-cased
  // by ASCII letters only, and read numbers with a decimal point.
  explicit TextCollation(platform::Locale* locale);

  // `upper_cased`: both texts are upper-cased by the locale first. Result <0, 0, >0.
  int Compare(std::u16string_view a, std::u16string_view b, bool upper_cased) const;
  char16_t decimal_separator() const { return decimal_separator_; }

 private:
  platform::Locale* locale_;
  char16_t decimal_separator_ = u'.';
};

// Orders `key` against `other` position by position, their parts normalized
// (NormalizedVqVariant):
// - a Null part before any other;
// - when the part of `decisive` (one of the two keys) is an 8-bit string, both parts as texts
//   (a number written out), upper-cased first unless `case_sensitive`;
// - otherwise two texts (8-bit or wide) by the locale with case; numbers by value whatever
//   their types; a text against a number as the number it reads as, and a text that reads as
//   no number after every number; Empty (and a type this program does not know) before every
//   number and text.
// The first position that differs decides, then the shorter key is first. Texts are compared
// where they are, in UTF-16; nothing is allocated unless a number must be written out.
int CompareKeys(std::span<const VqVariant> key, std::span<const VqVariant> other,
                bool case_sensitive, std::span<const VqVariant> decisive,
                const TextCollation& texts);

}  // namespace framework
