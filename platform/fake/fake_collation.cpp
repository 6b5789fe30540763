#include "platform/fake/fake_collation.h"

#include <algorithm>
#include <cstdint>

#include "unicode/letter_case.h"
#include "unicode/utf8.h"

namespace platform {
namespace {

// The base letter of each capital of Latin-1 (from U+00C0; '-' for no letter) and of Latin
// Extended-A (from U+0100; small letters there share their capital's base).
constexpr char kLatin1Bases[] = "AAAAAAACEEEEIIIIDNOOOOO-OUUUUYTS";
constexpr char kExtendedABases[] =
    "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGGGGGGHHHHIIIIIIIIIIIIJJKKKLLLLLLLLLLNNNNNNNNNOOOOOOOORRRRRR"
    "SSSSSSSSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS";
static_assert(sizeof kLatin1Bases == 0x20 + 1 && sizeof kExtendedABases == 0x80 + 1);

char BaseLetter(char32_t upper) {
  if (upper >= U'A' && upper <= U'Z') return static_cast<char>(upper);
  char base = '-';
  if (upper >= 0xC0 && upper < 0xE0) base = kLatin1Bases[upper - 0xC0];
  if (upper >= 0x100 && upper < 0x180) base = kExtendedABases[upper - 0x100];
  return base == '-' ? '\0' : base;
}

// Where a Polish letter of its own sorts after its base letter: 1 (ą ć ę ł ń ó ś ź) or 2 (ż).
int PolishRank(char32_t upper) {
  switch (upper) {
    case 0x104:
    case 0x106:
    case 0x118:
    case 0x141:
    case 0x143:
    case 0xD3:
    case 0x15A:
    case 0x179:
      return 1;
    case 0x17B:
      return 2;
    default:
      return 0;
  }
}

struct Weights {
  uint64_t primary;
  char32_t diacritic;  // 0 for a plain letter and every other character
};

Weights WeightsOf(char32_t upper, FakeCollation collation) {
  if (upper >= U'0' && upper <= U'9') return {(uint64_t{1} << 32) | upper, 0};
  if (const char base = BaseLetter(upper)) {
    const int rank = collation == FakeCollation::kPolish ? PolishRank(upper) : 0;
    const auto letter = static_cast<uint64_t>((base - 'A') * 4 + rank);
    const bool plain = upper < 0x80 || rank != 0;
    return {(uint64_t{2} << 32) | letter, plain ? 0 : upper};
  }
  if (upper < 0x80) return {upper, 0};
  return {(uint64_t{3} << 32) | upper, 0};
}

template <class T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

int CompareInFakeCollation(std::u16string_view a, std::u16string_view b, FakeCollation collation) {
  // The units both texts begin with differ in nothing: the comparison starts after them, at a
  // character's start.
  const size_t shorter = std::min(a.size(), b.size());
  size_t same = static_cast<size_t>(std::mismatch(a.begin(), a.begin() + shorter, b.begin()).first -
                                    a.begin());
  if (same == a.size() && same == b.size()) return 0;
  if (same > 0 && a[same - 1] >= 0xD800 && a[same - 1] < 0xDC00) --same;
  int diacritic_order = 0;
  int case_order = 0;
  int code_order = 0;
  size_t i = same;
  size_t j = same;
  while (i < a.size() && j < b.size()) {
    const char32_t left = unicode::NextCodePoint(a, i);
    const char32_t right = unicode::NextCodePoint(b, j);
    const char32_t left_upper = unicode::SimpleUpperCase(left);
    const char32_t right_upper = unicode::SimpleUpperCase(right);
    if (left_upper != right_upper) {
      const Weights left_weights = WeightsOf(left_upper, collation);
      const Weights right_weights = WeightsOf(right_upper, collation);
      if (left_weights.primary != right_weights.primary) {
        return Sign(left_weights.primary, right_weights.primary);
      }
      if (diacritic_order == 0) {
        diacritic_order = Sign(left_weights.diacritic, right_weights.diacritic);
      }
    }
    const bool left_small = left_upper != left;
    const bool right_small = right_upper != right;
    if (case_order == 0 && left_small != right_small) case_order = left_small ? -1 : 1;
    if (code_order == 0 && left != right) code_order = Sign(left, right);
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  if (diacritic_order != 0) return diacritic_order;
  return case_order != 0 ? case_order : code_order;
}

std::u16string FakeUpperCase(std::u16string_view text) {
  std::u16string upper;
  upper.reserve(text.size());
  // The letters with a capital all lie in the basic plane: surrogates stay as they are.
  for (const char16_t unit : text) {
    const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
    upper.push_back(surrogate ? unit : static_cast<char16_t>(unicode::SimpleUpperCase(unit)));
  }
  return upper;
}

}  // namespace platform
