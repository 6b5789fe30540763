/*
 * Replaces the engine's message texts from a translation file. An unnamed first block is applied,
 * then pairs of a name line and a block are read in file order until a name matches the user's
 * interface language.
 */
#include "setup/engine/translation_file.h"

#include <string_view>
#include <vector>

#include "setup/engine/exceptions.h"
#include "setup/engine/language_names.h"
#include "setup/engine/text.h"

namespace qex {
namespace {

// Reads a text file's lines; each ends at CR LF, LF or CR.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }

  // Needs AtEnd() to be false: after a last line without a line end, pos_ is size + 1, where
  // substr would throw.
  std::string Next() {
    size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string line(text_.substr(pos_, end - pos_));
    pos_ = end + 1;
    // CR LF counts as one line end: in "a\r\nb" the CR is at 1, so pos_ goes to 2 and then to 3.
    if (end < text_.size() && text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') {
      ++pos_;
    }
    return line;
  }

  // Up to one block of lines; fewer at the end of the file.
  std::vector<std::string> NextBlock() {
    std::vector<std::string> block;
    while (!AtEnd() && block.size() < static_cast<size_t>(MessageTable::kBlockLines)) {
      block.push_back(Next());
    }
    return block;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

void LoadMessageTable(RunContext& ctx, const std::string& file_name) {
  auto content = ctx.seams.file_system->ReadFile(file_name);
  if (!content) throw EInOutError("Cannot open file \"" + file_name + "\"");
  LineReader reader(*content);
  ctx.Messages.ApplyBlock(reader.NextBlock());
  const std::string user_language =
      AsciiUpperCase(LcidToLanguageName(ctx, GetUILanguageId(ctx, true, false)));
  while (!reader.AtEnd()) {
    const std::string name = reader.Next();
    ctx.Messages.ApplyBlock(reader.NextBlock());
    if (AsciiUpperCase(name) == user_language) break;
  }
}

}  // namespace qex
