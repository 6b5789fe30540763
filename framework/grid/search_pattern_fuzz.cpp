// Matches any text against any pattern: the answer equals the step-by-step recursion the
// matcher stands for, and PosCharFrom points at the character it names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/grid/view_search.h"

namespace {

// The matcher's rule as one recursion per `%`, copying the texts it keeps.
bool SearchPatternByRecursion(std::string text, std::string pattern) {
  size_t percent = pattern.find('%');
  if (percent == std::string::npos) return text == pattern;
  if (text.substr(0, percent) != pattern.substr(0, percent)) return false;
  text.erase(0, percent);
  pattern.erase(0, percent + 1);
  std::string segment = pattern.substr(0, pattern.find('%'));
  if (!segment.empty()) {
    size_t found = text.find(segment);
    if (found == std::string::npos) return false;
    text.erase(0, found);
  }
  if (pattern.empty()) return true;
  return SearchPatternByRecursion(text, pattern);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text, a NUL, the pattern; without a NUL the whole input is both.
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\0');
  std::string_view text = input.substr(0, split);
  std::string_view pattern = split == std::string_view::npos ? input : input.substr(split + 1);

  bool matches = framework::grid::MatchesSearchPattern(text, pattern);
  if (matches != SearchPatternByRecursion(std::string(text), std::string(pattern))) std::abort();
  if (pattern.find('%') == std::string_view::npos && matches != (text == pattern)) std::abort();
  if (!framework::grid::MatchesSearchPattern(text, "%")) std::abort();

  for (int start = 0; start <= static_cast<int>(text.size()) + 1; start += 7) {
    char c = pattern.empty() ? '%' : pattern.front();
    int pos = framework::grid::PosCharFrom(text, c, start);
    if (pos != 0 && (pos < start || text[pos - 1] != c)) std::abort();
  }
  return 0;
}
