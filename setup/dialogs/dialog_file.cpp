/*
 * Builds a dialog form from two files, its definition and its rules, which are read through the
 * run context's file system.
 */
#include "setup/dialogs/dialog_file.h"

#include <vector>

#include "setup/dialogs/form_reader.h"
#include "setup/engine/comma_text.h"

namespace qex {

namespace {

std::string ReadWholeFile(RunContext& ctx, const std::string& path) {
  std::optional<std::string> bytes = ctx.seams.file_system->ReadFile(path);
  if (!bytes) throw EFOpenError("Cannot open file \"" + path + "\"");
  return std::move(*bytes);
}

}  // namespace

std::unique_ptr<TDialogForm> ReadDialogForm(std::string_view file) {
  return TDialogForm::FromStream(ReadFormResource(file));
}

std::string RulesTextFromFile(std::string_view file) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < file.size()) {
    const size_t end = file.find_first_of("\r\n", pos);
    lines.emplace_back(file.substr(pos, end == std::string_view::npos ? end : end - pos));
    // The last line may lack a line break, while a final break adds no empty line: "a\r\n\nb\n"
    // gives "a", "" and "b".
    if (end == std::string_view::npos) break;
    pos = end + 1;
    if (file[end] == '\r' && pos < file.size() && file[pos] == '\n') ++pos;
  }
  return ToCommaText(lines);
}

std::unique_ptr<TDialogForm> LoadDialogDefinition(RunContext& ctx, const std::string& dialog_file) {
  const std::string definition = ReadWholeFile(ctx, dialog_file);
  // The suffix is added to the full name, so "x.y" needs "x.y.qexf" beside it. Either file failing
  // to open raises EFOpenError before any parsing.
  const std::string rules = ReadWholeFile(ctx, dialog_file + ".qexf");
  std::unique_ptr<TDialogForm> form = ReadDialogForm(definition);
  form->RulesText = RulesTextFromFile(rules);
  return form;
}

}  // namespace qex
