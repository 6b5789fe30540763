/*
 * Builds new strings from views, leaving the input as it was. Case rules come from the header's
 * inline folds, so bytes outside the ASCII letters pass through, UTF-8 sequences included.
 * ReplaceAllAsciiFold finds its matches with SameTextAscii, so both share one notion of equality.
 */
#include "setup/text/text.h"

#include <cstring>

namespace qex {

std::string AsciiLowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::string AsciiUpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Eight bytes at a time: look-ups compare names and GUIDs that are mostly equal.
  size_t i = 0;
  for (; i + 8 <= a.size(); i += 8) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y && AsciiLower8(x) != AsciiLower8(y)) return false;
  }
  for (; i < a.size(); ++i) {
    if (a[i] != b[i] && AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

std::string Trim(std::string_view text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && static_cast<unsigned char>(text[start]) <= ' ') ++start;
  while (end > start && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(start, end - start));
}

std::string ReplaceAllAsciiFold(std::string_view text, std::string_view from, std::string_view to) {
  // An empty `from` would match at each position without advancing `i`, and the loop would never
  // end.
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (i + from.size() <= text.size() && SameTextAscii(text.substr(i, from.size()), from)) {
      out.append(to);
      // Stepping over the whole match keeps matches from overlapping: "aaa" with "aa" replaced by
      // "b" gives "ba".
      i += from.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

}  // namespace qex
