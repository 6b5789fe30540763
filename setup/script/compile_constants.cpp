/*
 * Expands named constants in a text by repeated passes over a list of name and value pairs.
 * ExpandConstants drives the passes and limits their number and the bytes scanned, while
 * ReplaceAll does one pair's replacements and limits the size. Both work on the text and a lowered
 * copy, which must stay equal in length because positions found in the copy are used to cut the
 * text.
 */
#include "setup/script/compile_constants.h"

#include "setup/text/text.h"

namespace qex {
namespace {

// Replaces every occurrence of `needle` (ASCII-lowered) in `text`, whose lowered copy is
// `lowered`, by `value`, left to right. False, with `text` untouched, when the result would
// exceed kMaxConstantExpansion.
bool ReplaceAll(std::string& text, std::string& lowered, const std::string& needle,
                const std::string& value) {
  size_t count = 0;
  for (size_t at = lowered.find(needle); at != std::string::npos;
       at = lowered.find(needle, at + needle.size())) {
    ++count;
  }
  if (count == 0) return true;
  if (value.size() > needle.size()) {
    const size_t growth = value.size() - needle.size();
    // The first test keeps the unsigned subtraction from wrapping, and dividing by `count` avoids
    // overflow in growth * count. For two "#A#" replaced by "x#A#", growth is 1 and the text gains
    // 2 bytes.
    if (text.size() > kMaxConstantExpansion ||
        growth > (kMaxConstantExpansion - text.size()) / count) {
      return false;
    }
  }
  std::string out;
  out.reserve(text.size() + count * value.size());
  size_t from = 0;
  for (size_t at = lowered.find(needle); at != std::string::npos; at = lowered.find(needle, from)) {
    out.append(text, from, at - from);
    out.append(value);
    from = at + needle.size();
  }
  out.append(text, from, std::string::npos);
  text = std::move(out);
  // The next pair searches this copy, so it must show the inserted value, which may itself name a
  // constant.
  lowered = AsciiLowerCase(text);
  return true;
}

}  // namespace

std::string ExpandConstants(const std::vector<std::string>& compile_constants,
                            std::string_view text) {
  std::string result(text);
  size_t scanned = 0;
  for (int pass = 0; pass < kMaxConstantPasses; ++pass) {
    if (result.find('#') == std::string::npos) break;
    const std::string before = result;
    std::string lowered = AsciiLowerCase(result);
    for (size_t i = 0; i + 1 < compile_constants.size(); i += 2) {
      // Charged before the search, so a pair that matches nothing still uses up the allowance.
      scanned += result.size();
      if (scanned > kMaxConstantScan) return result;
      const std::string needle = "#" + AsciiLowerCase(compile_constants[i]) + "#";
      if (!ReplaceAll(result, lowered, needle, compile_constants[i + 1])) return result;
    }
    if (result == before) break;
  }
  return result;
}

}  // namespace qex
