#include "framework/api/polish_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "unicode/utf8.h"

namespace framework {
namespace {

constexpr char32_t UpperCase(char32_t c) {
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
constexpr uint64_t PrimaryWeightOf(char32_t upper) {
  if (upper >= U'0' && upper <= U'9') return (uint64_t{1} << 32) | upper;
  const auto* letter = std::find(std::begin(kAlphabet), std::end(kAlphabet), upper);
  if (letter != std::end(kAlphabet)) {
    return (uint64_t{2} << 32) | static_cast<uint64_t>(letter - std::begin(kAlphabet));
  }
  if (upper < 0x80) return upper;
  return (uint64_t{3} << 32) | upper;
}

// The weights of the upper-cased ASCII characters, worked out once.
constexpr std::array<uint64_t, 0x80> kAsciiWeights = [] {
  std::array<uint64_t, 0x80> weights{};
  for (char32_t c = 0; c < 0x80; ++c) weights[c] = PrimaryWeightOf(UpperCase(c));
  return weights;
}();

uint64_t PrimaryWeight(char32_t upper) {
  return upper < 0x80 ? kAsciiWeights[upper] : PrimaryWeightOf(upper);
}

template <class T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

char32_t NextCharacter(std::string_view text, size_t& i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x80) {
    ++i;
    return byte;
  }
  return unicode::NextCodePoint(text, i);
}

// Both orders in one pass over the texts, character by character: the first difference in
// letters decides, then the number of characters, then the first difference by case, then the
// first by code point. `fold` upper-cases every character first.
int CompareCharacters(std::string_view a, std::string_view b, bool fold) {
  if (a == b) return 0;
  int case_order = 0;
  int code_order = 0;
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t left = NextCharacter(a, i);
    char32_t right = NextCharacter(b, j);
    if (fold) {
      left = UpperCase(left);
      right = UpperCase(right);
    }
    const char32_t left_upper = UpperCase(left);
    const char32_t right_upper = UpperCase(right);
    if (left_upper != right_upper) {
      const int order = Sign(PrimaryWeight(left_upper), PrimaryWeight(right_upper));
      if (order != 0) return order;
    }
    // Same letter: the small one (the one that upper-casing changes) first.
    const bool left_small = left_upper != left;
    const bool right_small = right_upper != right;
    if (case_order == 0 && left_small != right_small) case_order = left_small ? -1 : 1;
    if (code_order == 0 && left != right) code_order = Sign(left, right);
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return case_order != 0 ? case_order : code_order;
}

}  // namespace

std::string PolishUpperCase(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char32_t c : unicode::DecodeUtf8(text)) unicode::AppendUtf8(result, UpperCase(c));
  return result;
}

int PolishCompare(std::string_view a, std::string_view b) { return CompareCharacters(a, b, false); }

int PolishCompareIgnoringCase(std::string_view a, std::string_view b) {
  return CompareCharacters(a, b, true);
}

}  // namespace framework
