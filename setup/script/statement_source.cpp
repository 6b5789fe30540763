/*
 * Splits text at a separator and takes apart source list entries, whose first "*" divides the
 * script path from the line number.
 */
#include "setup/script/statement_source.h"

#include <charconv>

#include "setup/text/path_texts.h"

namespace qex {

void SplitAtSeparator(std::string_view text, std::string& head, std::string& tail,
                      std::string_view separator) {
  size_t at = separator.empty() ? std::string_view::npos : text.find(separator);
  if (at == std::string_view::npos) {
    head = std::string(text);
    tail.clear();
    return;
  }
  // The tail is read from text after head is assigned, so text must not view head's own storage.
  head = std::string(text.substr(0, at));
  tail = std::string(text.substr(at + separator.size()));
}

std::string GetSourceFileOfStatement(std::string_view entry) {
  size_t star = entry.find('*');
  if (star == std::string_view::npos) return std::string();
  return ExtractFileNameNoExt(entry.substr(0, star));
}

int GetSourceLineOfStatement(std::string_view entry) {
  size_t star = entry.find('*');
  if (star == std::string_view::npos) return 0;
  std::string_view number = entry.substr(star + 1);
  // from_chars accepts a minus sign but no plus, so one leading plus is dropped first.
  if (number.starts_with('+')) number.remove_prefix(1);
  int line = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), line);
  // Empty, overflowing or partly numeric text gives 0: "12a" stops at the "a", short of the end.
  if (error != std::errc() || end != number.data() + number.size()) return 0;
  return line;
}

}  // namespace qex
