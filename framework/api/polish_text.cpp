#include "framework/api/polish_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "unicode/letter_case.h"
#include "unicode/utf8.h"

namespace framework {
namespace {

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

// Upper case and weight of the characters most texts are made of (ASCII, Latin-1 and Latin
// Extended-A, the Polish letters among them), worked out once.
constexpr char32_t kTabulated = 0x180;

struct CharacterTraits {
  char32_t upper;
  uint64_t weight;  // of `upper`
};

constexpr std::array<CharacterTraits, kTabulated> kCharacterTraits = [] {
  std::array<CharacterTraits, kTabulated> traits{};
  for (char32_t c = 0; c < kTabulated; ++c) {
    traits[c] = {unicode::SimpleUpperCase(c), PrimaryWeightOf(unicode::SimpleUpperCase(c))};
  }
  return traits;
}();

char32_t Upper(char32_t c) {
  return c < kTabulated ? kCharacterTraits[c].upper : unicode::SimpleUpperCase(c);
}

uint64_t PrimaryWeight(char32_t upper) {
  return upper < kTabulated ? kCharacterTraits[upper].weight : PrimaryWeightOf(upper);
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

// Whether a character starts at `i` of both texts. A UTF-8 character (even a malformed one)
// never takes a byte that is no continuation byte.
bool StartsCharacter(std::string_view a, std::string_view b, size_t i) {
  const auto continues = [i](std::string_view text) {
    return i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
  };
  return !continues(a) && !continues(b);
}

// Both orders in one pass over the texts, character by character: the first difference in
// letters decides, then the number of characters, then the first difference by case, then the
// first by code point. The units both texts start with are passed over at once: the same
// characters differ in nothing.
int CompareCharacters(std::string_view a, std::string_view b) {
  const size_t shorter = std::min(a.size(), b.size());
  size_t same = static_cast<size_t>(
      std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(shorter), b.begin()).first -
      a.begin());
  if (same == a.size() && same == b.size()) return 0;
  while (same > 0 && !StartsCharacter(a, b, same)) --same;
  int case_order = 0;
  int code_order = 0;
  size_t i = same;
  size_t j = same;
  while (i < a.size() && j < b.size()) {
    const char32_t left = NextCharacter(a, i);
    const char32_t right = NextCharacter(b, j);
    const char32_t left_upper = Upper(left);
    const char32_t right_upper = Upper(right);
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
  for (char32_t c : unicode::DecodeUtf8(text)) unicode::AppendUtf8(result, Upper(c));
  return result;
}

int PolishCompare(std::string_view a, std::string_view b) { return CompareCharacters(a, b); }

}  // namespace framework
