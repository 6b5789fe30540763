// Matches any text against any pattern: the answer equals a table of which pattern prefix
// matches which text prefix (`%` any run of characters), and PosCharFrom points at the
// character it names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "framework/grid/view_search.h"

namespace {

// matched[j]: the pattern's first j characters match the text's first i characters, row by
// row over i.
bool SearchPatternByTable(std::string_view text, std::string_view pattern) {
  std::vector<char> matched(pattern.size() + 1, 0);
  matched[0] = 1;
  for (size_t j = 0; j < pattern.size() && pattern[j] == '%'; ++j) matched[j + 1] = 1;
  for (char c : text) {
    std::vector<char> next(pattern.size() + 1, 0);
    for (size_t j = 0; j < pattern.size(); ++j) {
      if (pattern[j] == '%') {
        next[j + 1] = matched[j + 1] || next[j];
      } else {
        next[j + 1] = matched[j] && pattern[j] == c;
      }
    }
    matched = std::move(next);
  }
  return matched[pattern.size()] != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text, a NUL, the pattern; without a NUL the whole input is both.
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\0');
  std::string_view text = input.substr(0, split);
  std::string_view pattern = split == std::string_view::npos ? input : input.substr(split + 1);

  bool matches = framework::grid::MatchesSearchPattern(text, pattern);
  if (matches != SearchPatternByTable(text, pattern)) std::abort();
  if (pattern.find('%') == std::string_view::npos && matches != (text == pattern)) std::abort();
  if (!framework::grid::MatchesSearchPattern(text, "%")) std::abort();

  for (int start = 0; start <= static_cast<int>(text.size()) + 1; start += 7) {
    char c = pattern.empty() ? '%' : pattern.front();
    int pos = framework::grid::PosCharFrom(text, c, start);
    if (pos != 0 && (pos < start || text[pos - 1] != c)) std::abort();
  }
  return 0;
}
