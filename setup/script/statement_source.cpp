#include "setup/script/statement_source.h"

#include "setup/text/number_text.h"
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
  return ParseDecimal32(entry.substr(star + 1)).value_or(0);
}

}  // namespace qex
