/*
 * Overlays the message table with one block after another, so a later block replaces the texts of
 * an earlier one line by line.
 */
#include "setup/translations/translation_file.h"

#include <vector>

#include "setup/text/exceptions.h"
#include "setup/text/line_reader.h"
#include "setup/text/text.h"
#include "setup/translations/language_names.h"

namespace qex {
namespace {

// Up to one block of lines; fewer at the end of the file.
std::vector<std::string> NextBlock(LineReader& reader) {
  std::vector<std::string> block;
  while (!reader.AtEnd() && block.size() < static_cast<size_t>(MessageTable::kBlockLines)) {
    block.push_back(reader.Next());
  }
  return block;
}

}  // namespace

void LoadMessageTable(RunContext& ctx, const std::string& file_name) {
  auto content = ctx.seams.file_system->ReadFile(file_name);
  // Thrown before the first ApplyBlock, so a failed read leaves the table as it was.
  if (!content) throw EInOutError("Cannot open file \"" + file_name + "\"");
  LineReader reader(*content);
  ctx.Messages.ApplyBlock(NextBlock(reader));
  const std::string user_language = AsciiUpperCase(
      LcidToLanguageName(*ctx.seams.locale, GetUILanguageId(*ctx.seams.locale, true, false)));
  while (!reader.AtEnd()) {
    const std::string name = reader.Next();
    ctx.Messages.ApplyBlock(NextBlock(reader));
    // The test follows ApplyBlock so that the user's own section is still applied before the loop
    // ends. Section names need the spelling of the language table, such as "Portugese (Brazil)".
    if (AsciiUpperCase(name) == user_language) break;
  }
}

}  // namespace qex
