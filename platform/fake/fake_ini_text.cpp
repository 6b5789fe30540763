/*
 * Reads and edits INI text held in a string, without keeping any state between calls. Lookups
 * split the text into lines, find the first section of the name and then, where a key is asked
 * for, the first matching key inside that section. Edits change the list of lines and join it
 * again, which gives the whole text CR LF line ends. A deletion that finds nothing returns the
 * text as it came, line ends included.
 */
#include "platform/fake/fake_ini_text.h"

#include <algorithm>
#include <optional>

namespace platform {
namespace {

// White space as the profile functions trim it (the end-of-file mark included).
bool IsProfileSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0x1A;
}

// Folds only A to Z, by the distance of 32 between the cases, so the result does not depend on the
// locale and other bytes must match exactly.
bool SameText(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

// CR LF, a lone CR and a lone LF each end one line. A line end at the very end of the text adds no
// empty line: "a\r\n\r\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    // Steps over the LF of a pair, which would otherwise count as an extra blank line.
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets a line end too, even when the original text had none.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The name of a section header line; nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = TrimProfileSpace(line);
  if (!line.starts_with('[')) return std::nullopt;
  // The last bracket closes the name, so "[a]b]" names "a]b", and anything after it is ignored:
  // "[a] note" names "a".
  const size_t close = line.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return line.substr(1, close - 1);
}

// The key of a line inside a section; nullopt for a blank or comment line.
std::optional<std::string_view> KeyName(std::string_view line) {
  line = TrimProfileSpace(line);
  if (line.empty() || line.starts_with(';')) return std::nullopt;
  // Without "=" find gives npos and the whole line becomes the key. The result is a view into the
  // line, which must stay alive while it is used.
  return TrimProfileSpace(line.substr(0, line.find('=')));
}

// The lines of the first section of the name: its header and the line after its last.
struct SectionRange {
  size_t header = 0;
  size_t end = 0;
};

std::optional<SectionRange> FindSection(const std::vector<std::string>& lines,
                                        std::string_view section) {
  section = TrimProfileSpace(section);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::optional<std::string_view> name = SectionName(lines[i]);
    if (!name || !SameText(*name, section)) continue;
    // `end` is exclusive and stops at the next header of whatever name. For the lines "[a]",
    // "x=1", "[b]", section "a" gives header 0 and end 2.
    size_t end = i + 1;
    while (end < lines.size() && !SectionName(lines[end])) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> FindKey(const std::vector<std::string>& lines, const SectionRange& range,
                              std::string_view key) {
  key = TrimProfileSpace(key);
  // Stays within the range, so a key that stands only in a later section of the same name is not
  // found.
  for (size_t i = range.header + 1; i < range.end; ++i) {
    const std::optional<std::string_view> name = KeyName(lines[i]);
    if (name && SameText(*name, key)) return i;
  }
  return std::nullopt;
}

}  // namespace

// Returns a view into the caller's characters and copies nothing, so it must not outlive them.
std::string_view TrimProfileSpace(std::string_view text) {
  while (!text.empty() && IsProfileSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsProfileSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::string> IniTextValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
  const std::vector<std::string> lines = SplitLines(text);
  const std::optional<SectionRange> range = FindSection(lines, section);
  if (!range) return std::nullopt;
  const std::optional<size_t> found = FindKey(lines, *range, key);
  if (!found) return std::nullopt;
  const std::string_view line = lines[*found];
  // A line without "=" is a key without value: it gives the default.
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view value = TrimProfileSpace(line.substr(equals + 1));
  // The length check keeps a single quote character from serving as both ends. One pair is
  // removed, after trimming, so blanks inside the quotes survive.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

std::string SetIniTextValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
  std::vector<std::string> lines = SplitLines(text);
  // The value is written as given, neither trimmed nor quoted; only the key is trimmed.
  const std::string line = std::string(TrimProfileSpace(key)) + "=" + std::string(value);
  const std::optional<SectionRange> range = FindSection(lines, section);
  if (!range) {
    lines.push_back("[" + std::string(TrimProfileSpace(section)) + "]");
    lines.push_back(line);
    return JoinLines(lines);
  }
  if (const std::optional<size_t> found = FindKey(lines, *range, key)) {
    // The whole line is replaced, so the key takes the caller's spelling and blanks around the old
    // "=" are gone.
    lines[*found] = line;
    return JoinLines(lines);
  }
  // Steps back over blank lines so that the new key joins the section's text and the gap before
  // the next header stays. For "[a]", "x=1", "", "[b]", `after` goes from 3 to 2. It never passes
  // the header, so an empty section gets the key right below it.
  size_t after = range->end;
  while (after > range->header + 1 && TrimProfileSpace(lines[after - 1]).empty()) --after;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after), line);
  return JoinLines(lines);
}

std::string DeleteIniTextKey(std::string_view text, std::string_view section,
                             std::string_view key) {
  std::vector<std::string> lines = SplitLines(text);
  const std::optional<SectionRange> range = FindSection(lines, section);
  if (!range) return std::string(text);
  const std::optional<size_t> found = FindKey(lines, *range, key);
  if (!found) return std::string(text);
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*found));
  return JoinLines(lines);
}

std::string DeleteIniTextSection(std::string_view text, std::string_view section) {
  std::vector<std::string> lines = SplitLines(text);
  const std::optional<SectionRange> range = FindSection(lines, section);
  if (!range) return std::string(text);
  // Comments and blank lines up to the next header go too. A second section of the same name stays
  // and is the one found from then on.
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->header),
              lines.begin() + static_cast<std::ptrdiff_t>(range->end));
  return JoinLines(lines);
}

std::vector<std::string> IniTextSectionNames(std::string_view text) {
  std::vector<std::string> names;
  for (const std::string& line : SplitLines(text)) {
    // Repeated names are listed as often as they occur, though lookups use only the first.
    if (const std::optional<std::string_view> name = SectionName(line)) names.emplace_back(*name);
  }
  return names;
}

std::vector<std::string> IniTextKeyNames(std::string_view text, std::string_view section) {
  const std::vector<std::string> lines = SplitLines(text);
  std::vector<std::string> names;
  const std::optional<SectionRange> range = FindSection(lines, section);
  if (!range) return names;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    // A line without "=" is listed as a key, although IniTextValue gives nullopt for it.
    if (const std::optional<std::string_view> name = KeyName(lines[i])) names.emplace_back(*name);
  }
  return names;
}

}  // namespace platform
