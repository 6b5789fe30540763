/*
 * Writes to a temporary file and renames it over the target; a failure at either step removes the
 * temporary file.
 */
#include "setup/system/file_replacement.h"

namespace qex {

std::optional<std::string> ReplaceFileContents(platform::FileSystem& files, const std::string& file,
                                               std::string_view bytes) {
  std::string temporary;
  // The empty name forces a first round; app.xml.~0 is tried, then app.xml.~1, until one has no
  // attributes.
  for (int number = 0; temporary.empty() || files.Attributes(temporary); ++number) {
    temporary = file + ".~" + std::to_string(number);
  }
  if (!files.WriteFile(temporary, bytes)) {
    files.RemoveFile(temporary);
    return "the file cannot be written";
  }
  if (!files.MoveFileReplacing(temporary, file)) {
    files.RemoveFile(temporary);
    return "the file cannot be replaced";
  }
  return std::nullopt;
}

}  // namespace qex
