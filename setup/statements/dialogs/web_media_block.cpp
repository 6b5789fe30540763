/*
 * Prepares the run's current web media block from the script: an archive path in the engine cache,
 * a list of download sources and a plain value decoded from the stored one. The stored value is
 * looked up by the block's name, with the entry "offline" as fallback.
 */
#include "setup/statements/dialogs/web_media_block.h"

#include <optional>
#include <vector>

#include "setup/variables/variables.h"

namespace qex {
namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// The lines of a text; blank lines are left out.
std::vector<std::string> NonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    // Between the two characters of a CR LF pair lies an empty piece, which is dropped like a
    // blank line.
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string FindWebMediaBlock(RunContext& ctx, const std::string& name) {
  const std::vector<std::string>& list = ctx.Script.WebMediaBlocks;
  const std::string wanted = ctx.seams.locale->ChangeCase(name, true);
  // Names and values alternate; the first match wins, and a last name without a value is passed
  // over.
  for (size_t i = 0; i + 1 < list.size(); i += 2) {
    if (ctx.seams.locale->ChangeCase(list[i], true) == wanted) return list[i + 1];
  }
  return "";
}

std::string UnscrambleWebMediaValue(std::string_view stored) {
  std::string plain;
  for (size_t i = 0; i + 1 < stored.size(); i += 2) {
    const char first = static_cast<char>(stored[i] ^ static_cast<char>(i & 0xFF));
    const char second = static_cast<char>(stored[i + 1] ^ static_cast<char>((i + 1) & 0xFF));
    const std::optional<int> high = HexDigit(second);
    const std::optional<int> low = HexDigit(first);
    if (!high || !low) continue;
    // Stored "14" gives '1' ^ 0 = '1' and '4' ^ 1 = '5'; low digit first, that is 0x51, or Q.
    plain.push_back(static_cast<char>(*high * 16 + *low));
  }
  return plain;
}

void StatementWebMediaBlock(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::string name = run.Param(1);
  std::string stored = FindWebMediaBlock(ctx, name);
  // An entry with an empty value falls back as well; the archive path keeps the requested name.
  if (stored.empty()) stored = FindWebMediaBlock(ctx, "offline");
  WebMediaBlock& block = ctx.Media.Block;
  block.ArchivePath = GetVariable(ctx.VariableStore, "ENGINECACHE") + name + ".7zip";
  // The script stores the line breaks of a parameter as $NEWLINE$.
  block.Sources.clear();
  // Split before variables are expanded, so a line break inside a variable's value does not start
  // a new source.
  for (const std::string& line : NonEmptyLines(ExpandNewlines(run.Param(2)))) {
    block.Sources.push_back(ExpandVariables(ctx.VariableStore, line));
  }
  block.Value = UnscrambleWebMediaValue(stored);
}

}  // namespace qex
