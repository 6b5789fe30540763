#include "framework/api/polish_text.h"

#include <algorithm>
#include <cstdint>

#include "unicode/utf8.h"

namespace framework {
namespace {

char32_t UpperCase(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c < 0x80) return c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c == 0x131) return U'I';
  if (c == 0x17F) return U'S';
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~char32_t{1};
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3B1 && c <= 0x3C9) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

// The Polish alphabet in upper case; its letters sort in this order.
constexpr char32_t kAlphabet[] = {U'A',  0x104, U'B', U'C', 0x106, U'D', U'E',  0x118, U'F',
                                  U'G',  U'H',  U'I', U'J', U'K',  U'L', 0x141, U'M',  U'N',
                                  0x143, U'O',  0xD3, U'P', U'Q',  U'R', U'S',  0x15A, U'T',
                                  U'U',  U'V',  U'W', U'X', U'Y',  U'Z', 0x179, 0x17B};

// Primary weight of an upper-cased character: groups in the order blanks and punctuation,
// digits, Polish letters, everything else.
uint64_t PrimaryWeight(char32_t upper) {
  if (upper >= U'0' && upper <= U'9') return (uint64_t{1} << 32) | upper;
  const auto* letter = std::find(std::begin(kAlphabet), std::end(kAlphabet), upper);
  if (letter != std::end(kAlphabet)) {
    return (uint64_t{2} << 32) | static_cast<uint64_t>(letter - std::begin(kAlphabet));
  }
  if (upper < 0x80) return upper;
  return (uint64_t{3} << 32) | upper;
}

template <class T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

std::string PolishUpperCase(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char32_t c : unicode::DecodeUtf8(text)) unicode::AppendUtf8(result, UpperCase(c));
  return result;
}

int PolishCompare(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  const std::u32string left = unicode::DecodeUtf8(a);
  const std::u32string right = unicode::DecodeUtf8(b);
  const size_t common = std::min(left.size(), right.size());
  for (size_t i = 0; i < common; ++i) {
    const int order = Sign(PrimaryWeight(UpperCase(left[i])), PrimaryWeight(UpperCase(right[i])));
    if (order != 0) return order;
  }
  if (left.size() != right.size()) return Sign(left.size(), right.size());
  for (size_t i = 0; i < common; ++i) {
    // Same letter: the small one (the one that upper-casing changes) first.
    const bool left_small = UpperCase(left[i]) != left[i];
    const bool right_small = UpperCase(right[i]) != right[i];
    if (left_small != right_small) return left_small ? -1 : 1;
  }
  return Sign(left, right);
}

}  // namespace framework
