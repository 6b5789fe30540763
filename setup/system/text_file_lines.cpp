/*
 * Reads the whole file in one call, then splits it with `LineReader`. A failed read gives nullopt,
 * which callers can tell from an empty list.
 */
#include "setup/system/text_file_lines.h"

#include "setup/text/line_reader.h"

namespace qex {

std::optional<std::vector<std::string>> ReadTextFileLines(platform::FileSystem& file_system,
                                                          const std::string& file_name) {
  auto bytes = file_system.ReadFile(file_name);
  if (!bytes) return std::nullopt;
  std::vector<std::string> lines;
  LineReader reader(*bytes);
  while (!reader.AtEnd()) lines.push_back(reader.Next());
  return lines;
}

}  // namespace qex
