/*
 * Parses a sectioned, line-based text into a CompiledScript, and can pass that on to
 * WriteCompiledScript for the packed text. The parser takes one line at a time and hands it to the
 * handler of the current section. Statements are collected first, because their details follow on
 * later lines and their parameters must be grouped by name; a last step after the input ends turns
 * them into the script's lists. The other sections write straight to the script. The first fault
 * ends the parse with a SourceError that gives the current line number.
 */
#include "tools/packer/setup_source.h"

#include <charconv>
#include <cstdio>
#include <map>

#include "setup/text/line_reader.h"
#include "tools/packer/script_writer.h"

namespace qex::packer {
namespace {

// Text of blanks and tabs alone gives an empty view. The result points into the text passed in,
// which has to outlive it.
std::string_view Trim(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// The details of one statement, gathered from its lines. An empty id or source gets a default in
// Finish, and an empty header adds nothing to the script.
struct Statement {
  std::string name;
  std::string id;
  std::string flag;
  std::string media;
  std::string source;
  std::string header;
  std::vector<std::string> parameters;
};

class SourceParser {
 public:
  SourceParser(std::string_view source, const std::string& source_name)
      : lines_(source), source_name_(source_name) {}

  CompiledScript Parse() {
    while (!lines_.AtEnd()) {
      const std::string raw = lines_.Next();
      // Counted before blank lines and comments are skipped, so a fault gives the true place in
      // the source.
      ++line_number_;
      const std::string_view line = Trim(raw);
      // This test and the next come before any section's own rules. Data that starts with a
      // semicolon or stands in brackets needs the bar in front: |;x and |[x] pass both tests.
      if (line.empty() || line.front() == ';') continue;
      if (line.front() == '[' && line.back() == ']') {
        // The name is kept exactly as it stands between the brackets, and is checked only when a
        // line of the section follows.
        section_ = std::string(line.substr(1, line.size() - 2));
        continue;
      }
      SectionLine(raw, line);
    }
    Finish();
    // Moves the script out, so a parser serves for one Parse.
    return std::move(script_);
  }

 private:
  void SectionLine(std::string_view raw, std::string_view line) {
    if (section_ == "product") {
      ProductLine(line);
    } else if (section_ == "constants") {
      Pair(line, script_.CompileConstants);
    } else if (section_ == "components") {
      Pair(line, script_.Components);
    } else if (section_ == "media") {
      MediaLine(line);
    } else if (section_ == "plug-ins") {
      script_.PlugInStatements.Add(Checked(line));
    } else if (section_ == "web media") {
      script_.WebMediaBlocks.push_back(Checked(Verbatim(raw)));
    } else if (section_ == "native") {
      script_.NativeHeaders.push_back(Checked(Verbatim(raw)));
    } else if (section_ == "statements") {
      StatementLine(raw, line);
    } else if (section_.empty()) {
      Fail("a line before the first section");
    } else {
      Fail("unknown section [" + section_ + "]");
    }
  }

  // The text after the "|" that starts a verbatim line (after its indentation), blanks kept.
  std::string_view Verbatim(std::string_view raw) const {
    const size_t bar = raw.find_first_not_of(" \t");
    if (bar == std::string_view::npos || raw[bar] != '|') Fail("expected a line starting with |");
    return raw.substr(bar + 1);
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw SourceError(source_name_ + ":" + std::to_string(line_number_) + ": " + what);
  }

  // A line of a list other than the parameter block may not be "$", which ends a list.
  std::string Checked(std::string_view text) const {
    if (text == "$") Fail("\"$\" cannot be a list line here");
    return std::string(text);
  }

  std::pair<std::string_view, std::string_view> Split(std::string_view line) const {
    // Only the first equals sign parts the line: A = b=c gives A and b=c. Either side may be
    // empty.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) Fail("expected NAME = VALUE");
    return {Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
  }

  void Pair(std::string_view line, std::vector<std::string>& list) const {
    const auto [name, value] = Split(line);
    list.push_back(Checked(name));
    list.push_back(Checked(value));
  }

  void MediaLine(std::string_view line) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
      const size_t bar = line.find('|', start);
      // For the last field bar is npos, and substr cuts the huge length down to what is left. An
      // empty field still counts, so "A | B |" has three.
      fields.push_back(Checked(Trim(line.substr(start, bar - start))));
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
    if (fields.size() != 3) Fail("expected KIND | PATH | FOLDER");
    script_.MediaFiles.insert(script_.MediaFiles.end(), fields.begin(), fields.end());
  }

  int64_t Number(std::string_view text, int64_t min, int64_t max) const {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text, so 12a fails, and from_chars itself reports a value
    // beyond 64 bits. 2147483648 is read without error but exceeds the cache mode's maximum of
    // 2147483647.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
        value > max) {
      Fail("not a number in range: \"" + std::string(text) + "\"");
    }
    return value;
  }

  void ProductLine(std::string_view line) {
    const auto [key, value] = Split(line);
    // These values may be "$", as each is written as a single line and not in a list. A repeated
    // key overwrites the earlier value.
    const std::map<std::string_view, std::string*> texts = {
        {"code", &script_.ProductCode},         {"title", &script_.ProductTitle},
        {"publisher", &script_.Publisher},      {"contact", &script_.Contact},
        {"help link", &script_.HelpLink},       {"update link", &script_.UpdateLink},
        {"comments", &script_.Comments},        {"version", &script_.ProductVersion},
        {"package code", &script_.PackageCode}, {"language", &script_.DefaultLanguage},
    };
    if (auto text = texts.find(key); text != texts.end()) {
      *text->second = value;
    } else if (key == "language chooser") {
      if (value != "TRUE" && value != "FALSE") Fail("expected TRUE or FALSE");
      script_.LanguageChooser = value == "TRUE";
    } else if (key == "cache mode") {
      script_.CacheMode = static_cast<int32_t>(Number(value, INT32_MIN, INT32_MAX));
    } else if (key == "code page") {
      script_.CodePage = static_cast<uint32_t>(Number(value, 0, UINT32_MAX));
    } else if (key == "native weight") {
      script_.NativeWeight = Number(value, INT64_MIN, INT64_MAX);
    } else {
      Fail("unknown product value \"" + std::string(key) + "\"");
    }
  }

  void StatementLine(std::string_view raw, std::string_view line) {
    // Indentation alone tells a detail from a new statement, so the untrimmed line is needed. It
    // has at least one character, as blank lines do not get here.
    if (raw.front() != ' ' && raw.front() != '\t') {
      statements_.emplace_back().name = Checked(line);
      return;
    }
    if (statements_.empty()) Fail("a statement detail before the first statement");
    Statement& statement = statements_.back();
    if (line.front() == '|') {
      // Not passed through Checked: a parameter may be "$", since the writer escapes it in the
      // parameter block.
      statement.parameters.emplace_back(Verbatim(raw));
      return;
    }
    const auto [key, value] = Split(line);
    const std::map<std::string_view, std::string*> details = {
        {"id", &statement.id},         {"flag", &statement.flag},     {"media", &statement.media},
        {"source", &statement.source}, {"header", &statement.header},
    };
    auto detail = details.find(key);
    if (detail == details.end()) Fail("unknown statement detail \"" + std::string(key) + "\"");
    *detail->second = Checked(value);
  }

  // Fills the statement lists in script order and the parameter block grouped by statement name,
  // the groups in the order their names first appear.
  void Finish() {
    std::vector<std::string> parameter_block;
    std::vector<std::string> group_order;
    std::map<std::string, std::vector<const Statement*>> groups;
    for (size_t index = 0; index < statements_.size(); ++index) {
      Statement& statement = statements_[index];
      if (statement.id.empty()) statement.id = DefaultId(index);
      if (statement.source.empty()) statement.source = source_name_ + "*" + std::to_string(index);
      // Each statement adds one entry to each of these five lists, even an empty one, so an index
      // means the same statement in all of them.
      script_.StatementNames.Add(statement.name);
      script_.StatementIds.Add(statement.id);
      script_.StatementFlags.Add(statement.flag);
      script_.MediaFolders.Add(statement.media);
      script_.SourceLines.Add(statement.source);
      if (!statement.header.empty()) {
        script_.CommandHeaders.Add(statement.header);
        // A header is paired with its statement's zero-based index: if only the second statement
        // has one, the list is that header and "1".
        script_.CommandHeaders.Add(std::to_string(index));
      }
      auto& group = groups[statement.name];
      // The map runs through its names in sorted order, so the order of first appearance is
      // recorded apart.
      if (group.empty()) group_order.push_back(statement.name);
      // The pointers stay valid because statements_ does not grow while Finish runs.
      group.push_back(&statement);
    }
    for (const std::string& name : group_order) {
      for (const Statement* statement : groups[name]) {
        // The id line is written even when no parameters follow. Statements named A, B, A come out
        // in the order 1, 3, 2.
        parameter_block.push_back(statement->id);
        parameter_block.insert(parameter_block.end(), statement->parameters.begin(),
                               statement->parameters.end());
      }
    }
    script_.ParameterLists.emplace_back(std::move(parameter_block));
  }

  // {00000000-0000-0000-0000-<index + 1 in 12 hexadecimal digits>}
  static std::string DefaultId(size_t index) {
    char digits[17];  // room for any size_t, though ids never need more than 12 digits
    // Index 0 gives 000000000001 and index 15 gives 000000000010.
    std::snprintf(digits, sizeof digits, "%012zX", index + 1);
    return std::string("{00000000-0000-0000-0000-") + digits + "}";
  }

  LineReader lines_;
  const std::string source_name_;
  int line_number_ = 0;
  std::string section_;
  std::vector<Statement> statements_;
  CompiledScript script_;
};

}  // namespace

CompiledScript ParseSetupSource(std::string_view source, const std::string& source_name) {
  return SourceParser(source, source_name).Parse();
}

std::string PackSetupSource(std::string_view source, const std::string& source_name) {
  return WriteCompiledScript(ParseSetupSource(source, source_name));
}

}  // namespace qex::packer
