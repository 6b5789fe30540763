/*
 * Converts between a list of lines and one text; splitting accepts more kinds of line end than
 * joining writes.
 */
#include "setup/dialogs/forms/lines_text.h"

namespace qex {

std::string JoinLines(const std::vector<std::string>& lines, bool final_break) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (final_break || i + 1 < lines.size()) text += "\r\n";
  }
  return text;
}

// Empty lines between breaks are kept: "a\r\n\r\nb" gives a, an empty line and b, while an empty
// text gives no lines.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find_first_of("\r\n", pos);
    lines.emplace_back(text.substr(pos, end == std::string_view::npos ? end : end - pos));
    if (end == std::string_view::npos) break;
    pos = end + 1;
    if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
  }
  return lines;
}

}  // namespace qex
